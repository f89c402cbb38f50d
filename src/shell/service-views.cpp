/*
 * Builds the leaderboard and achievements dialogs and opens them as overlays. achievementLines and
 * leaderboardLines turn the stored scores, unlocks and counters into text without drawing
 * anything; the two builders lay that text out on a board from the DialogHandler.
 * ServiceViewsOverlay only sends a record with an id, and the builder registered under the same id
 * does the rest, so the ids must agree in both places.
 */
#include "shell/service-views.h"

#include <algorithm>

#include "grid/tumbrix-constants.h"
#include "levels/game-mode.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/rect.h"
#include "platform/text.h"
#include "platform/widget-scroll-view.h"
#include "player/online-services.h"

namespace {

constexpr double kListWidth = 370;
// At 30 units a row the view holds a little over seven lines (216 / 30 = 7.2); the rest is reached
// by scrolling.
constexpr double kListHeight = 216;
constexpr double kRowHeight = 30;

// The `audit` counter an achievement's threshold is tested on (none for the
// modes played and the events survived).
const char* counterOf(AchievementFamily family) {
    // There is no default case, so a compiler with switch warnings on can point out a family added
    // later. Until it has a case, such a family gets null and its line shows no progress.
    switch (family) {
        case AchievementFamily::reachedLevel:
            return "maxLevelReached";
        case AchievementFamily::playedLevels:
            return "levelsPlayed";
        case AchievementFamily::points:
            return "pointsAchieved";
        case AchievementFamily::stars:
            return "starsCollected";
        case AchievementFamily::frenzySeconds:
            return "secondsPlayedFrenzy";
        case AchievementFamily::playedMode:
        case AchievementFamily::survived:
            break;
    }
    return nullptr;
}

// anchorX decides which way a text grows from its x: the callers pass 0 for names, which start
// there, and 1 for numbers, which end there.
std::shared_ptr<engine::Text> lineText(ShellContext& ctx, const std::string& text, double size, engine::Color color,
                                       double anchorX) {
    auto t = engine::Text::create({.text = text, .font = ctx.fonts.DIALOG_TEXT_FONT, .fontSize = size, .color = color},
                                  ctx.engine.textMeasurer());
    t->anchorX = anchorX;
    return t;
}

}  // namespace

std::vector<AchievementLine> achievementLines(const Sgs& sgs, const LocalGameService& service, const TextLookup& text) {
    std::vector<AchievementLine> lines;
    for (const AchievementInfo& a : achievementTable()) {
        // Whether a line is unlocked comes from the service's set of ids, not from the counter
        // below, so the mark and the progress are independent of each other.
        AchievementLine line{std::string(a.title), service.unlocked().contains(sgs.idOf(a.key)), {}};
        if (const char* counter = counterOf(a.family)) {
            // Capped at the threshold: a counter of 1234 against a threshold of 1000 shows 1000 of
            // 1000. std::min needs both arguments to have the same type, so the counter and the
            // threshold must change type together.
            const long long value = std::min(sgs.counter(counter), a.threshold);
            line.progress = text.commaValue(value) + " / " + text.commaValue(a.threshold);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>> leaderboardLines(const LocalGameService& service,
                                                                  const TextLookup& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    // The modes by their names as the game shows them in every language.
    for (const auto& [mode, name] :
         {std::pair{GameMode::GAME_MODE_TUMBRIX, "Tumbrix"}, std::pair{GameMode::GAME_MODE_RELAPSE, "Panic"},
          std::pair{GameMode::GAME_MODE_60S, "Frenzy"}}) {
        auto it = service.bestScores().find(gameModeNumber(mode));
        // The dash stands for a mode with no entry; a stored score of 0 is still shown as a
        // number.
        lines.emplace_back(name, it == service.bestScores().end() ? "-" : text.commaValue(it->second));
    }
    return lines;
}

DialogPtr createLeaderboardDialog(DialogHandler& h, const ModalRecordPtr& params) {
    ShellContext& ctx = h.context();
    // Written into the record before newDialog receives it, as the dialog is built from that
    // record.
    params->title = ctx.text.lookup("Leaderboard");
    DialogPtr dialog = h.newDialog(params, "leaderboard");
    h.addDialogFrame(*dialog);
    // Both columns keep 40 units from the board's edges: on a board 400 wide, names start at -160
    // and scores end at 160.
    const double half = dialog->boardWidth() / 2 - 40;
    double y = -30;
    for (const auto& [name, score] : leaderboardLines(ctx.services.gameService, ctx.text)) {
        auto left = lineText(ctx, name, 16, DIALOG_TEXT_COLOR, 0);
        left->setPosition(-half, y);
        dialog->group->insert(left);
        auto right = lineText(ctx, score, 16, {1, 1, 1, 1}, 1);
        right->setPosition(half, y);
        dialog->group->insert(right);
        // The three modes land at y = -30, 6 and 42. A fourth would go to 78, so check it against
        // the board's height.
        y += 36;
    }
    return dialog;
}

DialogPtr createAchievementsDialog(DialogHandler& h, const ModalRecordPtr& params) {
    ShellContext& ctx = h.context();
    // Like the title, the board size has to be in the record before newDialog is called.
    params->isLargeBoard = true;
    params->title = ctx.text.lookup("Achievements");
    DialogPtr dialog = h.newDialog(params, "achievements");
    h.addDialogFrame(*dialog);
    auto list = engine::ScrollView::create(ctx.engine, {.width = kListWidth, .height = kListHeight});
    // Centred across the board, its top just below the title's rule.
    list->setPosition(0, 21);
    dialog->group->insert(list);
    auto sheet = ctx.sheets.sheet("dialog");
    // y is the middle of a row, counted from the top of the list's content: 30 / 2 + 4 = 19 for
    // the first, then 49, 79 and so on.
    double y = kRowHeight / 2 + 4;
    for (const AchievementLine& line : achievementLines(ctx.services.sgs, ctx.services.gameService, ctx.text)) {
        auto mark = engine::Image::fromSheet(sheet, line.unlocked ? "CHECKED" : "UNCHECKED");
        mark->setScale(0.45, 0.45);
        mark->setPosition(24, y);
        list->insertContent(mark);
        auto title = lineText(ctx, line.title, DIALOG_TEXT_FONT_SIZE + 2,
                              line.unlocked ? engine::Color{1, 1, 1, 1} : DIALOG_TEXT_COLOR, 0);
        title->setPosition(48, y);
        list->insertContent(title);
        // Empty for the families without a counter, which show only a mark and a title.
        if (!line.progress.empty()) {
            auto progress = lineText(ctx, line.progress, DIALOG_TEXT_FONT_SIZE, {0.8, 0.8, 0.8, 1}, 1);
            progress->setPosition(kListWidth - 16, y);
            list->insertContent(progress);
        }
        y += kRowHeight;
    }
    // The view reaches the board's rim: at the end of the list the last line
    // stays clear of it.
    auto spacer = engine::Rect::create(10, kRowHeight / 2);
    spacer->visible = false;
    // After the loop y is already one row past the last line: with ten lines the last sits at 289
    // and the spacer at 319.
    spacer->setPosition(kListWidth / 2, y);
    list->insertContent(spacer);
    // The driver's scrolling, a view's height at a time.
    std::weak_ptr<engine::ScrollView> weak = list;
    // Down is the negative step: from position 0, "list-down" asks for -216, and "list-up" adds
    // the same amount back.
    for (const auto& [name, step] : {std::pair{"list-down", -kListHeight}, std::pair{"list-up", kListHeight}}) {
        const double by = step;
        // The action holds the list weakly, so it does not keep the list alive, and it does
        // nothing once the list is gone.
        h.addAction(*dialog, name, [weak, by] {
            if (auto view = weak.lock()) view->scrollTo(view->scrollPosition() + by);
        });
    }
    return dialog;
}

void registerServiceViewDialogs(DialogHandler& h) {
    h.registerBuilder("leaderboard", createLeaderboardDialog);
    h.registerBuilder("achievements", createAchievementsDialog);
}

// Each call makes a fresh record, since the builders write the title and board size into it.
// Without an opener set, nothing happens.
void ServiceViewsOverlay::show(const char* id) {
    auto record = std::make_shared<ModalRecord>();
    record->target = "dialog";
    record->id = id;
    if (open_) open_(record, OverlayStyle::dialog);
}

void ServiceViewsOverlay::showLeaderboard() { show("leaderboard"); }

void ServiceViewsOverlay::showAchievements() { show("achievements"); }
