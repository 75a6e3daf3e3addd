// Where revived cars come back: random points of the navigation mesh, their
// clearance from the mesh border and from other cars, and a point chosen in
// advance that is no longer on the island.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "game/AICar.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/LocalNavMeshBuilder.h"
#include "game/PlayerCar.h"
#include "ui/UIManager.h"

namespace {

using game_test::CarFixture;
using game_test::GameFixture;

// Opens the point operations of any car to the tests.
struct Points : Car {
    using Car::RandomPointFromNavMesh;
    using Car::RandomRevivePosition;
};

// Samples the points where revived cars may be put, then plays revivals to see how a chosen point
// is used up. The using-declarations in Points make the two members reachable, and a pointer taken
// through them still has Car's type, so it can be called on any Car without a cast. The later
// tests get a waiting player from the fixture and step frames through the drop, the landing or the
// end of the round.
glm::vec3 PointFromMesh(Car& car, const glm::vec3& centre, float padding) {
    return (car.*&Points::RandomPointFromNavMesh)(centre, padding);
}

TEST(RandomPoints, PaddingKeepsPointsOffTheBorderAndNoMeshGivesTheOrigin) {
    CarFixture f;   // a square island reaching 6 from the centre
    Car* car = f.AddCar("c", {0.f, 0.f, 0.f}, 0.f);
    f.StepPhysics(2);
    auto farthest = [&](float padding) {
        float m = 0.f;
        for (int i = 0; i < 300; ++i) {
            const glm::vec3 p = PointFromMesh(*car, {3.f, 0.f, 3.f}, padding);
            // The island is square, so the larger of the two axis distances tells how near the
            // border a point is: (5.9, 0) and (5.9, 5.9) both lie 0.1 inside it.
            m = std::max({m, std::fabs(p.x), std::fabs(p.z)});
        }
        return m;
    };
    const float bare = farthest(0.f);
    const float padded = farthest(2.f);
    EXPECT_GT(bare, 5.f) << "without padding a point may lie at the very border";
    EXPECT_LT(padded, bare - 1.5f) << "a padding of 2 keeps points about 2 inside it";

    f.island->Find("Map")->GetComponent<LocalNavMeshBuilder>()->SetEnabled(false);   // no mesh at all
    EXPECT_EQ(PointFromMesh(*car, {3.f, 0.f, 3.f}, 0.f), glm::vec3(0.f));
    EXPECT_EQ(PointFromMesh(*car, {3.f, 0.f, 3.f}, 2.f), glm::vec3(0.f));
}

TEST(Revival, PointKeepsClearOfEveryOtherCarLiveOrNot) {
    GameFixture f;
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    CarsController* c = f.controller();
    Car* reviving = c->cars[0]->GetComponent<Car>();
    c->cars[1]->GetComponent<Car>()->willDie = true;   // a falling car still takes up its place
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = (reviving->*&Points::RandomRevivePosition)();
        // Starts at 1 because cars[0] is the reviving car itself.
        for (size_t k = 1; k < c->cars.size(); ++k) {
            const glm::vec3 o = c->cars[k]->position();
            // Squared distance, so the limit of 2 below means about 1.41 units. The height term is
            // p.y alone, measured from zero and not from the other car.
            const float d2 = (o.x - p.x) * (o.x - p.x) + p.y * p.y + (o.z - p.z) * (o.z - p.z);
            ASSERT_GE(d2, 2.f) << "car " << k << " stands at the revival point";
        }
    }
}

TEST(Revival, PointChosenInAdvanceThatLeftTheIslandDropsTheCarAgain) {
    GameFixture f;
    PlayerCar* p = f.PlayerAwaitingRevival(3, GameConfig::arenaTime);
    ASSERT_NE(p, nullptr);
    p->revivePosition = {20.f, 0.f, 20.f};   // panned out over the sea
    ASSERT_TRUE(f.RunUntil([&] { return !p->waitingRevive; }, 3.5));
    EXPECT_FALSE(p->willDie) << "live during the drop";
    // Turning the up vector and reading its y tests the tilt alone, whatever the heading.
    EXPECT_NEAR((p->node().rotation() * glm::vec3(0.f, 1.f, 0.f)).y, 1.f, 1e-5f) << "back upright after the tumble";
    f.Seconds(0.55);
    EXPECT_TRUE(p->willDie) << "off the mesh on landing: it falls again";
    EXPECT_EQ(p->leftLife, 2) << "the life is spent";
    // The used point is back at infinity, so (20, 0, 20) cannot serve a later revival.
    EXPECT_TRUE(std::isinf(p->revivePosition.x));
}

TEST(Revival, MarkerGoesWithTheArenaWhenTheRoundEndsDuringTheWait) {
    GameFixture f;
    PlayerCar* p = f.PlayerAwaitingRevival(2, 2);
    ASSERT_NE(p, nullptr);
    // A handle turns false once its node is destroyed, so it can be tested after the arena is
    // gone, where a raw pointer would dangle.
    engine::NodeHandle marker = p->reviveMarkerForTests();
    ASSERT_TRUE(marker);
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 3.0)) << "time up during the wait";
    f.PressContinue();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateWaiting; }, 1.0));
    f.Frame();
    EXPECT_FALSE(marker) << "no revive marker left over the next lobby's island";
}

}   // namespace
