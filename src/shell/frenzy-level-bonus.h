#pragma once
// FrenzyLevelBonusHandler: the prize wheel after each Frenzy level. It opens
// the wheel, maps the angle the wheel stops at to one of twelve 30-degree
// sectors, shows the prize over a veil with fireworks and grants it on the
// first touch of the prize or after 3000 ms, whichever comes first, and only
// then. When the player presses the wheel's Continue it tells the game and
// shows an interstitial. One per app; it is the level flow's LevelEndRounds.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/tumbrix-touch-engine.h"
#include "platform/group.h"
#include "platform/scope.h"
#include "shell/modal-record.h"
#include "shell/shell-context.h"

// The wheel's prizes by kind (their numbers are the kinds').
enum class FrenzyPrize {
    oneStar = 1,
    twoStars = 2,
    fiveStars = 3,
    oneBolt = 4,
    spinAgain = 5,
    oneLife = 6,
    twoLives = 7,
};

// The prize under the needle at a stop angle, by sectors that each end on
// their upper bound: 0 to 30 both included, then over 30 to 60 and so on.
FrenzyPrize frenzyPrizeForAngle(double angle);
// The wheel sheet's frame that shows a prize.
const char* frenzyPrizeFrame(FrenzyPrize prize);
// What a prize grants, one item id per unit (118 a star, 900 a bolt, 108 a
// life); nothing for spin again.
std::vector<int> frenzyPrizeItems(FrenzyPrize prize);

class FrenzyLevelBonusHandler : public LuckySpinListener,
                                public LevelEndRounds,
                                public std::enable_shared_from_this<FrenzyLevelBonusHandler> {
public:
    static constexpr engine::Ms AUTO_COMMIT_TIME = 3000;
    static constexpr engine::Ms FIREWORK_INTERVAL = 300;
    static constexpr int FIREWORK_SPREAD = 150;

    explicit FrenzyLevelBonusHandler(ShellContext& context);
    ~FrenzyLevelBonusHandler() override;

    // The level's end.
    void hideHud() override;
    // Opens the wheel; onClosed runs when the player presses Continue.
    void startFrenzyPrizeWheel(std::function<void()> onClosed) override;

    void luckySpinStopped(double angle, std::function<void()> prepareNewSpin, std::function<void()> done) override;
    void luckySpinClosed() override;

    // Touches the prize, as the player's finger does ("prize", while shown).
    bool press(const std::string& name);
    // The prize shown and not yet granted, as the driver's `reward` field
    // lists it; null while none is.
    nlohmann::json rewardState() const;
    // The veil and the prize while it shows (null otherwise).
    const std::shared_ptr<engine::Group>& prizeGroup() const { return prizeGroup_; }

private:
    void showPrize(FrenzyPrize prize);
    void commit();
    void commitBonus(FrenzyPrize prize);
    void removePrize();

    ShellContext& ctx_;
    std::function<void()> observer_;
    std::function<void()> prepareNewSpin_;
    std::function<void()> done_;
    std::shared_ptr<engine::Group> prizeGroup_;
    // The prize shown and not yet granted.
    std::optional<FrenzyPrize> pending_;
    // The automatic grant and the fireworks still to come.
    engine::Scope prizeTimers_;
};
