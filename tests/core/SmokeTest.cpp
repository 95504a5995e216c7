/*
 * Runs three frames on an empty engine and checks the frame count.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Smoke, EngineRunsFrames) {
    engine::Engine e;
    e.runFrames(3);
    EXPECT_EQ(e.time().frameCount(), 3u);
}
