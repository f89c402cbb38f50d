#pragma once
// The stand-in game service's own views, as dialogs over the menu: the
// leaderboard ("leaderboard": the best score of each mode) and the
// achievements ("achievements": each of the 27 with whether the service
// holds it unlocked, and the counter's progress towards its threshold).

#include <functional>
#include <string>
#include <vector>

#include "levels/text-lookup.h"
#include "player/game-service.h"
#include "player/sgs.h"
#include "shell/dialog-handler.h"

// Registers "leaderboard" and "achievements" with the handler.
void registerServiceViewDialogs(DialogHandler& handler);

DialogPtr createLeaderboardDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createAchievementsDialog(DialogHandler& handler, const ModalRecordPtr& params);

// One line of the achievements view.
struct AchievementLine {
    std::string title;
    bool unlocked = false;
    // "7 / 10" for an achievement met by a counter, else empty.
    std::string progress;
};
// The achievements view's lines, in the game's order.
std::vector<AchievementLine> achievementLines(const Sgs& sgs, const LocalGameService& service, const TextLookup& text);
// The leaderboard's lines: the mode's name and its best score, "-" for none.
std::vector<std::pair<std::string, std::string>> leaderboardLines(const LocalGameService& service,
                                                                  const TextLookup& text);

// Opens the views from the service's requests.
class ServiceViewsOverlay : public GameServiceViews {
public:
    using Open = std::function<bool(ModalRecordPtr, OverlayStyle)>;
    explicit ServiceViewsOverlay(Open open) : open_(std::move(open)) {}
    void showLeaderboard() override;
    void showAchievements() override;

private:
    void show(const char* id);
    Open open_;
};
