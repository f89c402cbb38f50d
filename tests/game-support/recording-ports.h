/*
 * Turns calls on the view and the effects into text, and calls that open dialogs into stored
 * structures, without drawing or playing anything. An override formats its arguments with line(),
 * and positions with posText(), then appends the result to the CallLog of its own object; a test
 * later searches that log by call name. The recorders share no log, so the order of calls can be
 * compared only within one recorder. Apart from showCleanUpEffect, which keeps its observer and
 * may answer it, the overrides only record.
 */
#pragma once
// Recording stand-ins for the game screen, the dialogs, the audio and the
// effects: each call is kept as one line ("updateScore 30"), so a test can
// look for what was shown, heard or opened, and in which order.

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "levels/dialog-opener.h"
#include "levels/game-board-view.h"
#include "levels/level-effects.h"
#include "sound/recording-game-sound.h"

// Keeps lines in the order of the calls until clear() is called. Searches take either a bare call
// name or a name with its leading arguments.
struct CallLog {
    std::vector<std::string> lines;

    void add(const std::string& line) { lines.push_back(line); }
    // Lines equal to `line`, or starting with `line` and a blank.
    int count(const std::string& line) const {
        // Leading arguments narrow the count: "timerUpdate 50" counts "timerUpdate 50 3" but not
        // "timerUpdate 500 3".
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return matches(l, line); }));
    }
    // The last line of that name, or nothing.
    std::optional<std::string> last(const std::string& name) const {
        // Walks backwards so the newest match wins, and returns a copy, which stays valid after
        // clear() or further calls.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (matches(*it, name)) return *it;
        return std::nullopt;
    }
    // The lines of that name, in order.
    std::vector<std::string> all(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (matches(l, name)) out.push_back(l);
        return out;
    }
    void clear() { lines.clear(); }

private:
    static bool matches(const std::string& l, const std::string& name) {
        // The size test comes first so that l[name.size()] is a real character of the line. The
        // blank after the prefix stops partial matches: "updateScore 3" does not match
        // "updateScore 30", because the character at index 13 is '0'.
        return l == name || (l.size() > name.size() && l.compare(0, name.size(), name) == 0 && l[name.size()] == ' ');
    }
};

// Builds the text form the searches rely on: the name, then one blank before each argument, so
// line("timerUpdate", 40, 7) gives "timerUpdate 40 7". Arguments need an operator<<; bools come
// out as 1 or 0, and doubles with the stream's default six significant digits.
template <typename... A>
std::string line(const std::string& name, const A&... args) {
    std::ostringstream out;
    out << name;
    ((out << ' ' << args), ...);
    return out.str();
}

// Writes the position without a blank, as "x,y", so it stays one argument in the line; an absent
// position becomes "-" and keeps its place among the arguments.
inline std::string posText(const std::optional<PiecePos>& p) {
    if (!p) return "-";
    std::ostringstream out;
    out << p->x << ',' << p->y;
    return out.str();
}

class RecordingView : public GameBoardView {
public:
    CallLog calls;
    // When set, the clean-board effect is answered at once.
    bool answerCleanUpAtOnce = false;
    // The observer of the latest clean-board effect, not owned and null until the first one. A
    // test can answer through it later, as long as the observer is still alive.
    CleanUpObserver* cleanUpObserver = nullptr;

    void createEnergyText() override { calls.add("createEnergyText"); }
    void createStarText() override { calls.add("createStarText"); }
    void createLevelText() override { calls.add("createLevelText"); }
    void createLivesText() override { calls.add("createLivesText"); }
    void updateGameMode(GameMode mode) override { calls.add(line("updateGameMode", gameModeNumber(mode))); }
    void setProgressMeterVisible(bool v) override { calls.add(line("progressMeterVisible", v)); }
    void setTimerMeterVisible(bool v) override { calls.add(line("timerMeterVisible", v)); }
    void updateScore(long long s) override { calls.add(line("updateScore", s)); }
    void updateLevel(int l) override { calls.add(line("updateLevel", l)); }
    void updateLives(int l) override { calls.add(line("updateLives", l)); }
    void updateStars(long long s) override { calls.add(line("updateStars", s)); }
    void updateEnergy(int e) override { calls.add(line("updateEnergy", e)); }
    void progressUpdate(int p) override { calls.add(line("progressUpdate", p)); }
    void timerUpdate(int p, int s) override { calls.add(line("timerUpdate", p, s)); }
    void showComboMessage(int c, std::optional<PiecePos> p) override {
        calls.add(line("showComboMessage", c, posText(p)));
    }
    void showPointEarnedEffect(long long pts, PiecePos p, int n) override {
        calls.add(line("showPointEarnedEffect", pts, posText(p), n));
    }
    void showLevelUpEffect() override { calls.add("showLevelUpEffect"); }
    void shake() override { calls.add("shake"); }
    void showSwipeMessage() override { calls.add("showSwipeMessage"); }
    void showFeederBonusScore(long long p) override { calls.add(line("showFeederBonusScore", p)); }
    void showCleanUpEffect(CleanUpObserver& o) override {
        // The line and the pointer are stored before the answer, since cleanUpEffectDone() may
        // call back into this view: whatever it triggers is then logged after the effect that
        // caused it.
        calls.add("showCleanUpEffect");
        cleanUpObserver = &o;
        if (answerCleanUpAtOnce) o.cleanUpEffectDone();
    }
    void showCleanupScore(long long p) override { calls.add(line("showCleanupScore", p)); }
    void showLivePieceEffectStart(int n, std::optional<PiecePos> p) override {
        calls.add(line("showLivePieceEffectStart", n, posText(p)));
    }
    void showStarPieceEffectStart(int n, std::optional<PiecePos> p) override {
        calls.add(line("showStarPieceEffectStart", n, posText(p)));
    }
    void changeColor(const engine::Color& c) override { calls.add(line("changeColor", c.r, c.g, c.b, c.a)); }
    void resetColor() override { calls.add("resetColor"); }
    void showDelayForLevelUp(int s, bool f) override { calls.add(line("showDelayForLevelUp", s, f)); }
    void showBonusScore(long long p) override { calls.add(line("showBonusScore", p)); }
    void hideBonusScore() override { calls.add("hideBonusScore"); }
    void showBombBonusEffect(long long p, PiecePos pos) override {
        calls.add(line("showBombBonusEffect", p, posText(pos)));
    }
};

// Keeps the parameters as a structure rather than text, so a test can inspect them after the
// opening call has returned.
struct OpenedOverlay {
    std::string scene;
    OverlayOptions options;
    ModalParams params;
};

class RecordingDialogs : public DialogOpener {
public:
    std::vector<OpenedOverlay> opened;
    void showOverlay(const std::string& scene, const OverlayOptions& options, ModalParams params) override {
        opened.push_back(OpenedOverlay{scene, options, std::move(params)});
    }
    // The last opened overlay of that dialog id, or null.
    OpenedOverlay* lastOf(const std::string& id) {
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            if (it->params.id == id) return &*it;
        return nullptr;
    }
    int countOf(const std::string& id) const {
        return static_cast<int>(
            std::count_if(opened.begin(), opened.end(), [&](const OpenedOverlay& o) { return o.params.id == id; }));
    }
};

class RecordingEffects : public LevelEffects {
public:
    CallLog calls;
    void initShine() override { calls.add("initShine"); }
    void startShine() override { calls.add("startShine"); }
    void stopShine() override { calls.add("stopShine"); }
    void loadBackground() override { calls.add("loadBackground"); }
    // The group is left out of the line; only the coordinates are recorded.
    void createPieceSparkingEffect(double x, double y, engine::Group&) override {
        calls.add(line("createPieceSparkingEffect", x, y));
    }
};
