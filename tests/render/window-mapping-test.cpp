#include <gtest/gtest.h>

#include "platform/window-mapping.h"

namespace {

TEST(Letterbox, FitsTheFrameEvenlyWithEvenBars) {
    struct Case {
        int windowW, windowH;
        double scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {1280, 800, 1, 0, 0},     // the frame's own size
        {640, 400, 0.5, 0, 0},    // smaller, same shape
        {1280, 1000, 1, 0, 100},  // taller: bars above and below
        {2000, 800, 1, 360, 0},   // wider: bars left and right
        {640, 800, 0.5, 0, 200},
    };
    for (const Case& k : cases) {
        const auto box = engine::fitLetterbox(1280, 800, k.windowW, k.windowH);
        EXPECT_DOUBLE_EQ(box.scale, k.scale) << k.windowW << "x" << k.windowH;
        EXPECT_DOUBLE_EQ(box.offsetX, k.offsetX) << k.windowW << "x" << k.windowH;
        EXPECT_DOUBLE_EQ(box.offsetY, k.offsetY) << k.windowW << "x" << k.windowH;
        // The frame's corners map back to the screen's.
        EXPECT_DOUBLE_EQ(box.toScreenX(box.offsetX + box.width), 1280);
        EXPECT_DOUBLE_EQ(box.toScreenY(box.offsetY), 0);
    }
}

TEST(Letterbox, DegenerateSizesScaleOne) {
    const auto box = engine::fitLetterbox(1280, 800, 0, 0);
    EXPECT_EQ(box.scale, 1);
    EXPECT_EQ(box.toScreenX(10), 10);
}

}  // namespace
