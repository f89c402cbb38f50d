#pragma once
// WelcomeBonusHandler: the welcome pack, once in the life of the
// installation, on the first menu. A wheel of four gift bags picks one; the
// player opens it or spins again, any number of times, and its contents are
// granted. The flag that it was given is saved before the wheel opens, so an
// interrupted pack never comes twice; the day counts as the daily gift's.

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scope.h"
#include "platform/sprite.h"
#include "shell/dialog-handler.h"
#include "shell/modal-record.h"
#include "shell/shell-context.h"

class AwardBonusHelper;
class DailyBonusHandler;

namespace engine {
class Random;
}

// The bag under the needle: over 0 to 90 pack 2, over 90 to 180 pack 4, over
// 180 to 270 pack 3, every other angle (0 itself and over 270) pack 1.
int welcomePackForAngle(double angle);

// How many of each item a pack holds.
struct WelcomePackCounts {
    int stars = 0;
    int bombs = 0;
    int leftRockets = 0;
    int slowFeeders = 0;
    int colourCrushers = 0;
    int nuclearBombs = 0;
    int total() const { return stars + bombs + leftRockets + slowFeeders + colourCrushers + nuclearBombs; }
};
// Packs 1 and 4 are fixed; packs 2 and 3 draw in the order stars, bombs,
// left rockets, slow feeders, colour crushers (11 to 18 items in all).
WelcomePackCounts welcomePackCounts(int pack, engine::Random& random);
// The item ids of a pack, one per unit, shuffled.
std::vector<int> welcomePackItems(const WelcomePackCounts& counts, engine::Random& random);

class WelcomeBonusHandler : public LuckySpinListener, public std::enable_shared_from_this<WelcomeBonusHandler> {
public:
    // The pack's items are revealed by `reveal`; its day is the daily gift's.
    WelcomeBonusHandler(ShellContext& context, DailyBonusHandler& daily, AwardBonusHelper& reveal);
    ~WelcomeBonusHandler() override;

    // Opens the welcome wheel; false (and nothing opens) when the pack was
    // given before. `done` runs once the pack is granted.
    bool start(std::function<void()> done);

    void luckySpinStopped(double angle, std::function<void()> prepareNewSpin, std::function<void()> done) override;

    // The bag offered while the question shows, as the driver's `reward`
    // field lists it; null otherwise.
    nlohmann::json rewardState() const;

private:
    void onConfirmedYes();
    void onConfirmedNo();
    void finish();

    ShellContext& ctx_;
    DailyBonusHandler& daily_;
    AwardBonusHelper& reveal_;
    std::function<void()> callback_;
    std::function<void()> prepareNewSpin_;
    // The bag offered (0: none) and its sprite, which the question shows.
    int pack_ = 0;
    std::shared_ptr<engine::Sprite> bag_;
};

// The welcome pack's question over its wheel: the bag, "open it?", Yes and No.
DialogPtr createWelcomePackConfirmationDialog(DialogHandler& handler, const ModalRecordPtr& params);
void registerWelcomePackDialog(DialogHandler& handler);
