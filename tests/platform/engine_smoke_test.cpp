/*
 * Steps an engine for a simulated second and checks its listener calls and clock.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

TEST(EngineSmoke, RunsFrames) {
    engine::Engine e;
    int frames = 0;
    e.addFrameListener([&](const engine::FrameEvent&) { ++frames; });
    e.advance(1000);
    EXPECT_EQ(frames, 60);
    EXPECT_DOUBLE_EQ(e.now(), 1000.0);
}
