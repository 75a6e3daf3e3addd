/*
 * Checks that adding a FrameController sets the target frame rate to 60, starting from 30 so that
 * the change shows.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "scenery/FrameController.h"
#include "scenery/GravityController.h"
#include "support/TestWorld.h"

TEST(FrameController, SetsSixtyFramesPerSecondWhenTheSceneIsMade) {
    testing_support::TestWorld tw;
    engine::Application::SetTargetFrameRate(30);
    tw.world.CreateNode("FrameRate")->AddComponent<FrameController>();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}
