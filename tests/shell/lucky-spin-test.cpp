#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "shell-fixture.h"
#include "shell/lucky-spin-handler.h"

namespace {

// A wheel's listener that writes down what the wheel tells it and keeps
// its last answers for the test to give.
class RecordingWheelListener : public LuckySpinListener {
public:
    void luckySpinStopped(double angle, std::function<void()> prepareNewSpin, std::function<void()> done) override {
        stops.push_back(angle);
        again = std::move(prepareNewSpin);
        finish = std::move(done);
    }
    void luckySpinClosed() override {
        ++closed;
        if (onClosed) onClosed();
    }
    std::vector<double> stops;
    std::function<void()> again;
    std::function<void()> finish;
    std::function<void()> onClosed;
    int closed = 0;
};

class LuckySpin : public ShellTest {
protected:
    std::shared_ptr<RecordingWheelListener> openWheel() {
        auto listener = std::make_shared<RecordingWheelListener>();
        auto record = std::make_shared<ModalRecord>();
        record->target = "lucky-spin";
        record->listener = listener;
        EXPECT_TRUE(app->context().openOverlay(record, OverlayStyle::dialog));
        eng->advance(400);
        return listener;
    }
    // A swipe across the wheel's middle, as a finger makes it.
    void swipe(double dx, double dy) {
        const double x = eng->content().centerX() - dx / 2;
        const double y = eng->content().centerY() - dy / 2;
        eng->touch().dispatch(engine::TouchPhase::began, x, y);
        eng->step();
        eng->touch().dispatch(engine::TouchPhase::moved, x + dx / 2, y + dy / 2);
        eng->step();
        eng->touch().dispatch(engine::TouchPhase::ended, x + dx, y + dy);
    }
    nlohmann::json wheel() { return app->wheel().state(); }
};

TEST(WheelSwipe, ReadsDirectionAndLengthPastTheThreshold) {
    struct Case {
        double dx, dy;
        bool spins, counterClockwise;
        double length;
    };
    const std::vector<Case> cases = {
        {15, 15, false, false, 0},     // 15 on both axes is no swipe
        {-15, 0, false, false, 0},     //
        {16, 0, true, true, 16},       // right: counter-clockwise
        {-120, 30, true, false, 120},  // left: clockwise
        {3, -16, true, true, 16},      // up: counter-clockwise
        {0, 250, true, false, 250},    // down: clockwise
        {20, 20, true, false, 20},     // equal is vertical (down here)
        {40, -40, true, true, 40},     // equal is vertical (up here)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        auto swipe = readWheelSwipe(c.dx, c.dy);
        ASSERT_EQ(swipe.has_value(), c.spins);
        if (!swipe) continue;
        EXPECT_EQ(swipe->counterClockwise, c.counterClockwise);
        EXPECT_EQ(swipe->length, c.length);
    }
}

TEST(WheelTurn, EachSwipeLengthTurnsWithinItsBand) {
    struct Band {
        double length;
        int low, high;
    };
    const std::vector<Band> bands = {{16, 751, 1059},   {99, 751, 1059},   {100, 1051, 1359},
                                     {250, 1051, 1359}, {299, 1051, 1359}, {300, 1351, 1659}};
    engine::Random random(7);
    for (const auto& band : bands) {
        SCOPED_TRACE(band.length);
        int least = 100000, most = 0;
        for (int i = 0; i < 3000; ++i) {
            const int turn = wheelTurn(band.length, random);
            least = std::min(least, turn);
            most = std::max(most, turn);
            // Fifteen-degree steps and a few more, never a whole step.
            ASSERT_GE(turn % 15, 1);
            ASSERT_LE(turn % 15, 9);
        }
        EXPECT_EQ(least, band.low);
        EXPECT_EQ(most, band.high);
    }
}

TEST(WheelAngle, ReducesOnlyWhatLiesOutsideOneTurn) {
    const std::vector<std::pair<double, double>> cases = {{-800, 280}, {-100, 260}, {360, 360}, {-360, 0}, {0, 0},
                                                          {725, 5},    {720, 0},    {-1080, 0}, {359, 359}};
    for (const auto& [rotation, angle] : cases) EXPECT_EQ(wheelAngle(rotation), angle) << rotation;
}

// A swipe spins the wheel for 2000 ms to a whole-number stop, reported
// once; swipes while it turns or before the listener answers do nothing;
// another spin starts where the last one stopped.
TEST_F(LuckySpin, ASwipeSpinsToOneReportedStopAndWaitsForTheAnswer) {
    startToMenu();
    auto listener = openWheel();
    EXPECT_EQ(wheel()["spinning"], false);
    swipe(200, 0);
    EXPECT_EQ(wheel()["spinning"], true);
    swipe(-200, 0);  // ignored: already turning
    eng->advance(2100);
    ASSERT_EQ(listener->stops.size(), 1u);
    const double first = listener->stops[0];
    EXPECT_EQ(first, std::round(first));
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 360);
    EXPECT_EQ(wheel()["result"], first);
    EXPECT_EQ(wheel()["spinning"], false);
    // Counter-clockwise from 0 by fifteen-degree steps and 1 to 9 more.
    const double back = std::fmod(360 - first, 15);
    EXPECT_TRUE(back >= 1 && back <= 9) << first;
    swipe(200, 0);  // before the answer
    eng->advance(2100);
    EXPECT_EQ(listener->stops.size(), 1u);
    listener->again();
    swipe(0, 40);  // down: clockwise, a short one
    eng->advance(2100);
    ASSERT_EQ(listener->stops.size(), 2u);
    // 751 to 1059 degrees on from where it stood.
    const double turned = std::fmod(listener->stops[1] - first + 720, 360);
    EXPECT_TRUE(std::fmod(turned, 15) >= 1 && std::fmod(turned, 15) <= 9) << turned;
}

// done shows Continue; Continue reports the close once and does not arm the
// wheel again; the next opening accepts a swipe at once.
TEST_F(LuckySpin, ContinueEndsTheWheelUntilItOpensAgain) {
    startToMenu();
    auto listener = openWheel();
    EXPECT_FALSE(app->press("continue"));  // hidden until done
    swipe(0, -100);
    eng->advance(2100);
    listener->finish();
    ASSERT_TRUE(app->press("continue"));
    EXPECT_EQ(listener->closed, 1);
    EXPECT_FALSE(app->wheel().isReady());
    swipe(0, -100);
    eng->advance(2100);
    EXPECT_EQ(listener->stops.size(), 1u);
    auto next = openWheel();
    swipe(-100, 0);
    eng->advance(2100);
    EXPECT_EQ(next->stops.size(), 1u);
}

// Continue whose listener opens the next overlay (as the Frenzy wheel's
// does) frees the wheel's overlay before the wheel reports its close.
TEST_F(LuckySpin, ContinueSurvivesTheListenerReplacingTheOverlay) {
    startToMenu();
    auto listener = openWheel();
    listener->onClosed = [this] {
        auto record = std::make_shared<ModalRecord>();
        record->target = "dialog";
        record->id = "replay60sMode";
        app->context().openOverlay(record, OverlayStyle::dialog);
    };
    swipe(100, 0);
    eng->advance(2100);
    listener->finish();
    ASSERT_TRUE(app->press("continue"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState()["id"], "replay60sMode");
    EXPECT_EQ(wheel(), nullptr);
}

// The wheel's overlay going mid-spin takes the spin with it: no stop is
// reported to a listener that has moved on, and nothing turns a removed wheel.
TEST_F(LuckySpin, ClosingMidSpinEndsTheSpin) {
    startToMenu();
    auto listener = openWheel();
    swipe(300, 0);
    eng->advance(500);
    const std::size_t tweens = eng->tweens().size();
    EXPECT_GE(tweens, 1u);
    eng->scenes().hideOverlay();
    EXPECT_EQ(eng->tweens().size(), tweens - 1);
    eng->advance(3000);
    EXPECT_TRUE(listener->stops.empty());
    EXPECT_EQ(wheel(), nullptr);
}

// A question open over the wheel goes with the overlay: the next opening's
// dialog stack holds only its own dialog.
TEST_F(LuckySpin, TheOverlayTakesAQuestionOverTheWheelWithIt) {
    startToMenu();
    openWheel();
    auto question = std::make_shared<ModalRecord>();
    question->target = "dialog";
    question->id = "yesNo";
    ASSERT_NE(app->modalScene()->showScene(question, false), nullptr);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"yesNo"});
    eng->scenes().hideOverlay();
    openDialog("credits");
    EXPECT_EQ(dialogs(), std::vector<std::string>{"credits"});
}

}  // namespace
