/*
 * Maps an achievement to an item and a quantity, credits it to the player's holdings or energy,
 * queues two banners and brings the visible counters up to date. Everything runs at once within
 * `unlockedAchievement`, except that a game screen is refreshed by a short timer when the HUD is
 * not showing. The rewards sit in a table read by position, so its order has to follow the
 * achievement keys.
 */
#include "shell/achievement-rewards.h"

#include <array>

#include "levels/item-catalogue.h"
#include "platform/engine.h"
#include "shell/datablock.h"
#include "shell/game-scene.h"
#include "shell/item-manager.h"
#include "tvn/timer.h"

namespace {

// One reward: what is given, how many, and the banner's icon frame. The icons are string literals,
// so the pointers stay valid.
struct RewardRow {
    int itemId;
    int quantity;
    const char* icon;
};

constexpr RewardRow kStars5{ITEM_STAR_ID, 5, "STAR"};
constexpr RewardRow kLives2{ITEM_ONE_LIFE_ID, 2, "HEART_1"};

// These helpers tie each item to its icon, so the table states only the amounts that vary.
constexpr RewardRow bombs(int n) { return {ITEM_NUCLEAR_BOMB_ID, n, "NUCLEAR_BOMB"}; }
constexpr RewardRow bolts(int n) { return {ITEM_ENERGY_ID, n, "SCORE_BOARD_ENERGY"}; }
constexpr RewardRow stars(int n) { return {ITEM_STAR_ID, n, "STAR"}; }

// In the order of the achievement keys.
constexpr std::array<RewardRow, ACHIEVEMENT_COUNT> kRewards = {{
    kStars5,   kStars5,   kStars5,                                     // the three modes
    bombs(1),  bombs(2),  bombs(3),  bombs(4),  bombs(5),  bombs(10),  // levels reached
    bolts(2),  bolts(5),  bolts(10), bolts(20),                        // levels played
    stars(10), stars(20), stars(20), stars(50), stars(50),             // points
    kLives2,   kLives2,   kLives2,                                     // Panic events survived
    bolts(10), bolts(10), bolts(10),                                   // stars collected
    bolts(5),  bolts(5),  bolts(5),                                    // Frenzy seconds
}};

// A delay for the game screen's counters to see the grant first.
constexpr engine::Ms kRefreshDelay = 3;

}  // namespace

std::optional<AchievementRewardEntry> getReward(AchievementId key, const std::string& id) {
    const int index = static_cast<int>(key);
    // The key is an enum that could carry any number, so it is checked before it indexes two
    // tables.
    if (index < 0 || index >= ACHIEVEMENT_COUNT) return std::nullopt;
    // Index 5, for example, is the third "levels reached" row and gives 3 nuclear bombs. The title
    // is taken from the achievement table at the same index, so both tables must keep the same
    // order.
    const RewardRow& row = kRewards[static_cast<std::size_t>(index)];
    return AchievementRewardEntry{id, row.itemId, row.quantity,
                                  std::string(achievementTable()[static_cast<std::size_t>(index)].title), row.icon};
}

std::string rewardMessage(const AchievementRewardEntry& entry, const TextLookup& text) {
    const bool one = entry.quantity == 1;
    std::string message = "You received " + std::to_string(entry.quantity);
    if (entry.itemId == ITEM_STAR_ID) return message + (one ? " star" : " stars");
    if (entry.itemId == ITEM_ENERGY_ID) return message + (one ? " energy" : " energies");
    if (entry.itemId == ITEM_ONE_LIFE_ID) return message + (one ? " life" : " lives");
    // Only power-ups reach this line, so the item lookup is not made for stars, energy or lives. A
    // single one reads "You received 1 'Nuclear Bomb' power-up".
    return message + " '" + createItem(entry.itemId, text).title + "' power-up" + (one ? "" : "s");
}

void AchievementRewards::unlockedAchievement(AchievementId key, const std::string& id) {
    const auto entry = getReward(key, id);
    if (!entry) return;
    // The grant precedes the refresh at the end, which would otherwise show the old amounts.
    grant(*entry);
    ctx_.datablock.loadGameAssets();
    ctx_.banners.announce("Achievement '" + entry->achievement + "' unlocked", 12);
    ctx_.banners.announce(rewardMessage(*entry, ctx_.text), 11,
                          BannerIcon{entry->icon, entry->itemId == ITEM_ENERGY_ID ? 2.0 : 1.0});
    refreshCounters(*entry);
}

void AchievementRewards::grant(const AchievementRewardEntry& entry) {
    if (entry.itemId == ITEM_STAR_ID) {
        ctx_.holdings.addMoney(entry.quantity);
    } else if (entry.itemId == ITEM_ENERGY_ID) {
        ctx_.energy.addEnergy(entry.quantity);
    } else if (entry.itemId == ITEM_ONE_LIFE_ID) {
        ctx_.holdings.addLife(entry.quantity);
    } else {
        // Any id that is not one of the three special ones is taken to be a power-up.
        ctx_.holdings.addItem(entry.itemId, entry.quantity);
    }
}

void AchievementRewards::refreshCounters(const AchievementRewardEntry& entry) {
    if (ctx_.hud.isShowing()) {
        ctx_.hud.refresh();
        return;
    }
    // Held weakly, so the waiting timer does not keep a closed screen alive; the callback looks
    // again before using it.
    std::weak_ptr<engine::Scene> screen = ctx_.engine.scenes().getScene(kGameScene);
    if (screen.expired()) return;
    // Worked out now and captured by value, because `entry` refers to a local of the caller that
    // is gone when the timer fires. The callback also uses `this`, so the timer is handed to
    // `scope_`.
    const bool powerUp =
        entry.itemId != ITEM_STAR_ID && entry.itemId != ITEM_ENERGY_ID && entry.itemId != ITEM_ONE_LIFE_ID;
    scope_.keep(ctx_.timers, ctx_.timers.startTimer(kRefreshDelay, [this, screen, powerUp] {
        auto scene = screen.lock();
        if (!scene) return;
        if (powerUp) {
            // Power-ups are shown by the grid and the other rewards by the score board. A scene
            // that is not a `GameScene` is left alone.
            ctx_.grid.refresh(true);
        } else if (auto* game = dynamic_cast<GameScene*>(scene.get())) {
            game->updateScoreBoard();
        }
    }));
}
