#pragma once
// AchievementRewards: the in-game reward of each of the 27 achievements,
// granted the first time it is reported on this device (the game service
// front decides when), with two banners: the unlock, then what it gave. The
// banner texts are English; only a power-up's title inside them is
// translated.

#include <optional>
#include <string>

#include "platform/scope.h"
#include "player/achievement-reward.h"
#include "shell/shell-context.h"

struct AchievementRewardEntry {
    std::string id;  // the build's identifier
    // ITEM_STAR_ID, ITEM_ENERGY_ID, ITEM_ONE_LIFE_ID or a power-up's id.
    int itemId = 0;
    int quantity = 0;
    std::string achievement;  // the English title
    std::string icon;         // the banner's game-sheet frame
};

// The reward of an achievement; nothing for a key outside the 27.
std::optional<AchievementRewardEntry> getReward(AchievementId key, const std::string& id);
// "You received 5 stars", "You received 3 'Nuclear Bomb' power-ups", ...
std::string rewardMessage(const AchievementRewardEntry& entry, const TextLookup& text);

class AchievementRewards : public AchievementReward {
public:
    explicit AchievementRewards(ShellContext& context) : ctx_(context) {}
    void unlockedAchievement(AchievementId key, const std::string& id) override;

private:
    void grant(const AchievementRewardEntry& entry);
    void refreshCounters(const AchievementRewardEntry& entry);

    ShellContext& ctx_;
    engine::Scope scope_;
};
