/*
 * Checks the small shared helpers: time text, shuffling, distance and vector arithmetic, then
 * TVNUtils, which is built with a screen size and places objects and converts touches relative to
 * the centre. The inputs are chosen so that the results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "common/utils.h"
#include "common/vector2d.h"
#include "platform/group.h"
#include "tvn/tvn-utils.h"

namespace {

// Without hours, the whole hours are dropped and not turned into minutes: 3725 s is 1 h 2 min 5 s
// and gives "02:05", not "62:05". A negative time shows as zero.
TEST(Utils, FormatTime) {
    struct Case {
        long long seconds;
        bool withHours;
        const char* text;
    } cases[] = {
        {75, false, "01:15"}, {75, true, "00:01:15"}, {3725, false, "02:05"},    {3725, true, "01:02:05"},
        {0, false, "00:00"},  {59, false, "00:59"},   {36000, true, "10:00:00"}, {-5, false, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(utils::formatTime(c.seconds, c.withHours), c.text) << c.seconds;
    EXPECT_EQ(utils::formatTimeParts(3725), (utils::TimeParts{1, 2, 5}));
}

TEST(Utils, ShuffleArrayIsUniformOverPositions) {
    // Each element lands in each position about equally often.
    engine::Random rng(3);
    std::map<std::pair<int, int>, int> counts;
    const int rounds = 6000;
    for (int r = 0; r < rounds; ++r) {
        std::vector<int> a{0, 1, 2};
        auto& same = utils::shuffleArray(a, rng);
        // The vector is shuffled in place and returned by reference, not copied.
        ASSERT_EQ(&same, &a);
        for (int pos = 0; pos < 3; ++pos) ++counts[{a[pos], pos}];
    }
    // Each of the nine pairs is expected 2000 times, give or take 300. A pair that never came up
    // has no entry here, but the other two elements would then share 6000 landings at that
    // position, and at least one would be far over the limit.
    for (const auto& [key, n] : counts) EXPECT_NEAR(n, rounds / 3, rounds / 20) << key.first << "@" << key.second;
    std::vector<int> one{9};
    EXPECT_EQ(utils::shuffleArray(one, rng), (std::vector<int>{9}));
}

TEST(Utils, CalcDistance) {
    EXPECT_DOUBLE_EQ(utils::calcDistance(1, 1, 4, 5), 5);
    EXPECT_DOUBLE_EQ(utils::calcDistance(2, 2, 2, 2), 0);
}

// Sub takes the second vector from the first. Normalize divides by the length, here 5, and must
// leave the zero vector as it is instead of dividing by zero. The static functions return a new
// vector, while mult changes its own.
TEST(Vector2D, Operations) {
    const Vector2D d = Vector2D::Sub({4, 6}, {1, 2});
    EXPECT_EQ(d, Vector2D(3, 4));
    const Vector2D n = Vector2D::Normalize(d);
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    EXPECT_DOUBLE_EQ(n.y, 0.8);
    EXPECT_EQ(Vector2D::Normalize({0, 0}), Vector2D(0, 0));
    EXPECT_EQ(Vector2D::Perpendicular({3, 4}), Vector2D(4, -3));
    Vector2D v(2, -3);
    v.mult(2.5);
    EXPECT_EQ(v, Vector2D(5, -7.5));
}

// The centre of 480 by 320 is (240, 160). Placing adds it to the offset, converting a touch takes
// it away: 100 becomes 100 - 240 = -140.
TEST(TVNUtils, PlacementAndTouchConversion) {
    const TVNUtils tvn(480, 320);
    EXPECT_EQ(tvn.centerPosX(), 240);
    EXPECT_EQ(tvn.centerPosY(-20), 140);
    EXPECT_EQ(tvn.centerPos(10, 5), std::make_pair(250.0, 165.0));
    EXPECT_EQ(tvn.convertTouchPosX(100), -140);
    EXPECT_EQ(tvn.convertTouchPosY(320), 160);
    auto g = engine::Group::create();
    tvn.setPos(g.get(), 3, -4);
    EXPECT_EQ(g->x, 243);
    EXPECT_EQ(g->y, 156);
    tvn.setPos(nullptr);  // no object: nothing
}

// The box is given by its centre and full size, so centre (10, 20) with size 10 by 20 spans x from
// 5 to 15 and y from 10 to 30.
TEST(TVNUtils, TouchBoxCountsEdgesAsInside) {
    struct Case {
        double px, py;
        bool inside;
    } cases[] = {{10, 20, true}, {15, 20, true},     {5, 20, true},    {10, 30, true},
                 {10, 10, true}, {15.01, 20, false}, {10, 9.99, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TVNUtils::isTouchAtObjectEx(10, 20, 10, 20, c.px, c.py), c.inside) << c.px << "," << c.py;
    // A null object is never hit.
    EXPECT_FALSE(TVNUtils::isTouchAtObject(nullptr, 0, 0));
}

// The wrapper looks the sound up when it is called, not when it is made. It passes on the
// handler's answer; with no handler it still plays the sound and answers false.
TEST(TVNUtils, ButtonCallbackPlaysTheSoundFirst) {
    TVNUtils tvn(480, 320);
    std::vector<std::string> calls;
    auto early = tvn.newButtonCallback([&](const engine::TouchEvent&) {
        calls.push_back("handler");
        return true;
    });
    auto none = tvn.newButtonCallback(nullptr);
    engine::TouchEvent e;
    EXPECT_TRUE(early(e));  // no sound bound yet
    tvn.setButtonSound([&] { calls.push_back("sound"); });
    EXPECT_TRUE(early(e));  // bound after the handler was made: still heard
    EXPECT_FALSE(none(e));
    // The first call adds only "handler", the second adds "sound" and "handler", and the one
    // without a handler adds the last "sound".
    EXPECT_EQ(calls, (std::vector<std::string>{"handler", "sound", "handler", "sound"}));
}

}  // namespace
