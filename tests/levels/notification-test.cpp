// The banner queue on the virtual clock: order and timing, placement, the
// game's pause, and a hard end of a game that cancels every tween and timer.
#include "levels/notification.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/group.h"
#include "platform/image-sheet.h"
#include "platform/image.h"
#include "platform/text.h"
#include "tvn/timer.h"

namespace {

constexpr double kViewableHeight = 400;
// Top edge at -200: banners wait at -300 and rest at -170.
constexpr double kAbove = -kViewableHeight / 2 - 100;
constexpr double kRest = -kViewableHeight / 2 + 30;

class NotificationTest : public ::testing::Test {
protected:
    NotificationRecord record(const std::string& text, bool withIcon = false, double iconScale = 1) {
        NotificationRecord r;
        r.group = parent;
        r.bg = {.sheet = sheet, .frame = "BAR", .scale = 1};
        r.text.text = text;
        if (withIcon) r.icon = NotificationImage{.sheet = sheet, .frame = "ICON", .scale = iconScale};
        return r;
    }
    std::string shown() const { return banners.showingText().value_or("(none)"); }
    double bannerY() const { return banners.banner() ? banners.banner()->y : 0; }
    // The children of the banner on screen: bar, [icon,] text.
    template <typename T>
    const T* part(std::size_t index) const {
        return dynamic_cast<const T*>(banners.banner()->child(index).get());
    }
    void hardEnd() {
        eng.tweens().cancelAll();
        timers.cancelAll();
    }

    engine::Engine eng{engine::EngineConfig{}};
    TVNTimer timers{eng.timers()};
    std::shared_ptr<engine::ImageSheet> sheet = engine::ImageSheet::fromFrames(
        "bars.png", {{0, 0, 300, 44}, {0, 44, 20, 20}}, 300, 64, {{"BAR", 1}, {"ICON", 2}});
    std::shared_ptr<engine::Group> parent = engine::Group::create();
    Notification banners{eng, timers, kViewableHeight};
};

TEST_F(NotificationTest, BannersShowOneAfterAnotherInRequestOrderEachFourSecondsLong) {
    banners.show(record("first"));
    banners.show(record("second"));
    banners.show(record("third"));
    EXPECT_EQ(banners.waiting(), 2u);
    // Each takes its 1000 ms slide down, 2000 ms stay and 1000 ms slide up.
    const std::vector<std::pair<engine::Ms, std::string>> timeline = {
        {100, "first"},  {3900, "first"},  {4100, "second"}, {7900, "second"},
        {8100, "third"}, {11900, "third"}, {12100, "(none)"}};
    engine::Ms at = 0;
    for (const auto& [time, text] : timeline) {
        eng.advance(time - at);
        at = time;
        EXPECT_EQ(shown(), text) << "at " << time << " ms";
    }
    EXPECT_EQ(banners.waiting(), 0u);
    EXPECT_EQ(parent->numChildren(), 0u);  // each removed itself
}

TEST_F(NotificationTest, ABannerSlidesFromAboveTheTopToItsRestAndBack) {
    banners.show(record("hello"));
    EXPECT_DOUBLE_EQ(bannerY(), kAbove);
    eng.advance(500);
    EXPECT_GT(bannerY(), kAbove);
    EXPECT_LT(bannerY(), kRest);
    eng.advance(600);
    EXPECT_DOUBLE_EQ(bannerY(), kRest);
    eng.advance(1800);  // 2900 ms: still staying
    EXPECT_DOUBLE_EQ(bannerY(), kRest);
    eng.advance(1050);  // 3950 ms: on its way up
    EXPECT_LT(bannerY(), kRest);
}

TEST_F(NotificationTest, TextSitsAtTheBarsLeftEndOrRightOfTheIcon) {
    struct Case {
        bool icon;
        double scale;
        double iconX;  // centre of the icon
        double textLeft;
    };
    // The bar spans -150..150; the icon is 20 wide, placed by its own width.
    for (const Case& c : {Case{false, 1, 0, -145}, Case{true, 1, -135, -120}, Case{true, 2, -135, -120}}) {
        Notification queue{eng, timers, kViewableHeight};
        queue.show(record("text", c.icon, c.scale));
        const auto& b = queue.banner();
        ASSERT_TRUE(b);
        ASSERT_EQ(b->numChildren(), c.icon ? 3u : 2u);
        const auto* text = dynamic_cast<const engine::Text*>(b->child(b->numChildren() - 1).get());
        ASSERT_TRUE(text);
        EXPECT_DOUBLE_EQ(text->x - text->anchorX * text->width(), c.textLeft) << c.icon << " " << c.scale;
        EXPECT_DOUBLE_EQ(text->y, 0);
        if (c.icon) {
            const auto* icon = dynamic_cast<const engine::Image*>(b->child(1).get());
            EXPECT_DOUBLE_EQ(icon->x, c.iconX);
            EXPECT_DOUBLE_EQ(icon->xScale, c.scale);
            EXPECT_DOUBLE_EQ(icon->yScale, c.scale);
        }
    }
}

TEST_F(NotificationTest, TheGamesPauseHoldsABannerWhereItIs) {
    banners.show(record("held"));
    banners.show(record("next"));
    eng.advance(1500);  // staying
    eng.tweens().pauseAll();
    timers.pauseAll();
    eng.advance(10000);
    EXPECT_EQ(shown(), "held");
    EXPECT_DOUBLE_EQ(bannerY(), kRest);
    eng.tweens().resumeAll();
    timers.resumeAll();
    eng.advance(2400);  // 1500 ms of the stay and 900 ms of the slide up
    EXPECT_EQ(shown(), "held");
    eng.advance(200);
    EXPECT_EQ(shown(), "next");
}

TEST_F(NotificationTest, AHardEndRemovesTheBannerAndTheQueueGoesOn) {
    // Cancelled while sliding in, while staying and while sliding out.
    for (engine::Ms cutAt : {500.0, 2000.0, 3500.0}) {
        Notification queue{eng, timers, kViewableHeight};
        queue.show(record("cut"));
        queue.show(record("after"));
        eng.advance(cutAt);
        ASSERT_EQ(queue.showingText().value_or(""), "cut");
        hardEnd();
        eng.advance(20);
        EXPECT_EQ(queue.showingText().value_or("(none)"), "after") << "cut at " << cutAt;
        EXPECT_EQ(parent->numChildren(), 1u) << "the cut banner is gone";
        // The next one runs its whole time.
        eng.advance(3900);
        EXPECT_EQ(queue.showingText().value_or("(none)"), "after");
        eng.advance(200);
        EXPECT_FALSE(queue.isShowing());
        EXPECT_EQ(parent->numChildren(), 0u);
    }
}

TEST_F(NotificationTest, AHardEndWithNothingQueuedLeavesTheQueueReady) {
    banners.show(record("only"));
    eng.advance(2000);
    hardEnd();
    eng.advance(20);
    EXPECT_FALSE(banners.isShowing());
    banners.show(record("later"));
    EXPECT_EQ(shown(), "later");
}

TEST_F(NotificationTest, ARecordWhoseParentIsGoneIsSkipped) {
    auto gone = engine::Group::create();
    gone->removeSelf();
    NotificationRecord lost = record("lost");
    lost.group = gone;
    banners.show(lost);
    banners.show(record("kept"));
    EXPECT_EQ(shown(), "kept");
}

TEST_F(NotificationTest, GoingWithABannerOnScreenRemovesItAndEndsItsSteps) {
    {
        Notification queue{eng, timers, kViewableHeight};
        queue.show(record("short-lived"));
        eng.advance(1500);
        EXPECT_EQ(timers.registeredCount(), 1u);
    }
    EXPECT_EQ(parent->numChildren(), 0u);
    EXPECT_EQ(timers.registeredCount(), 0u);
    eng.advance(5000);  // nothing calls back into it
}

}  // namespace
