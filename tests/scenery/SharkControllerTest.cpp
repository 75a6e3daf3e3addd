/*
 * Checks the shark's path round its ellipse, its trail and the way it faces. The shark chases a
 * moving target point, so it lags behind and swims a little inside the ellipse, and the limits in
 * the tests allow for that. Each test calls Make first and then steps the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Node.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "scenery/SharkController.h"
#include "support/TestWorld.h"

using engine::Node;

namespace {
struct SharkFixture : ::testing::Test {
    testing_support::TestWorld tw;
    Node* shark = nullptr;
    SharkController* controller = nullptr;

    void Make(float a = 15.f, float b = 15.f, float speed = 0.5f) {
        shark = tw.world.CreateNode("Shark");
        // The node stays inactive while the fields are filled in, so the controller starts with
        // the test's values and not its defaults.
        shark->SetActive(false);
        controller = shark->AddComponent<SharkController>();
        controller->tailPrefab = engine::MakeTemplate("SharkTail", [](Node&) {});
        controller->a = a;
        controller->b = b;
        controller->angleSpeed = speed;
        shark->SetPosition({3.f, 7.f, 3.f});   // wherever the scene left it
        shark->SetActive(true);
    }
};
}   // namespace

TEST_F(SharkFixture, StartsOnTheEllipseWithItsTrailAndAQuarterTurnLaterLagsBehindTheSide) {
    Make();
    tw.world.Frame(0.f);   // Start, no time yet
    EXPECT_NEAR(glm::distance(shark->position(), glm::vec3(0.f, -1.8f, 15.f)), 0.f, 1e-4f);
    ASSERT_EQ(shark->childCount(), 1u);
    EXPECT_EQ(shark->child(0)->name(), "SharkTail");
    EXPECT_EQ(shark->child(0)->localPosition(), glm::vec3(0.f));

    // A quarter turn at 0.5 rad/s takes about 3.14 s. Without lag the shark would then be at a
    // bearing of 90 degrees.
    tw.Seconds(glm::pi<float>() / 2.f / 0.5f);
    const glm::vec3 p = shark->position();
    EXPECT_FLOAT_EQ(p.y, -1.8f);
    // Chasing a point that moves at 7.5 units/s by a frame-time fraction per
    // frame, it trails it by some 25 degrees, a little inside the ellipse.
    const float bearing = engine::HeadingOf(p);
    EXPECT_GT(bearing, 55.f);
    EXPECT_LT(bearing, 80.f);
    EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), 12.f);
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 15.f);
}

TEST_F(SharkFixture, EllipseIsLongerAlongZThanAlongXAndStaysInsideIt) {
    Make(20.f, 10.f);
    float maxX = 0.f, maxZ = 0.f;
    // A lap takes 2 pi / 0.5, about 12.6 s, so 13 s pass both far ends of each axis.
    for (int i = 0; i < 60 * 13; ++i) {   // a little over one lap
        tw.Frames(1);
        maxX = std::max(maxX, std::abs(shark->position().x));
        maxZ = std::max(maxZ, std::abs(shark->position().z));
    }
    EXPECT_LE(maxZ, 20.f + 1e-3f);
    EXPECT_LE(maxX, 10.f + 1e-3f);
    // The lag keeps the shark short of the full 20 and 10, so the lower limits are looser than the
    // upper ones.
    EXPECT_GT(maxZ, 15.f);
    EXPECT_GT(maxX, 7.f);
    EXPECT_GT(maxZ - maxX, 5.f);
}

TEST_F(SharkFixture, FacesItsMotionWithTheNoseAlongLocalXAndNoPitchOrRoll) {
    Make();
    tw.Seconds(1.0);
    // Direction is taken from the positions one frame apart, so the shark must be moving or the
    // normalized vector is undefined.
    const glm::vec3 before = shark->position();
    tw.Frames(1);
    const glm::vec3 motion = glm::normalize(shark->position() - before);
    EXPECT_NEAR(glm::dot(shark->right(), motion), 1.f, 1e-4f);
    EXPECT_NEAR(shark->up().y, 1.f, 1e-5f);
}

TEST_F(SharkFixture, AStillSharkKeepsTheFacingItHad) {
    Make(15.f, 15.f, 0.f);   // the target never leaves the start point
    shark->SetLocalEulerAngles({0.f, 33.f, 0.f});
    tw.Frames(10);
    EXPECT_NEAR(engine::DeltaAngle(shark->localEulerAngles().y, 33.f), 0.f, 1e-3f);
}
