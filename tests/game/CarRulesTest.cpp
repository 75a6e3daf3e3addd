// The push rule, the fall and the kill credit, with real bodies on a real island.
#include <cmath>

#include <gtest/gtest.h>

#include "data/CarInfoItem.h"
#include "engine/core/Node.h"
#include "engine/core/Space.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/Car.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"

namespace {

using game_test::CarFixture;

engine::RigidBody& Body(Car* c) { return *c->node().GetComponent<engine::RigidBody>(); }

// Drives two cars into each other until the first push, then reads the
// velocity each push left: with mass 1 it equals the impulse.
struct Collision {
    glm::vec3 a, b;
};

// Both velocities are set again before each step, so driving and friction have a single step to
// alter the approach. The flags are read before that, so the loop ends with the velocities the
// push left and does not overwrite them. If the cars miss each other, 200 steps end the loop, the
// check below fails, and the caller still gets two velocities.
Collision Collide(CarFixture& f, Car* a, Car* b, const glm::vec3& va, const glm::vec3& vb) {
    f.StepPhysics(2);   // the cars build their bodies
    for (int i = 0; i < 200 && !a->disableAuto && !b->disableAuto; ++i) {
        Body(a).SetVelocity(va);
        Body(b).SetVelocity(vb);
        f.StepPhysics(1);
    }
    EXPECT_TRUE(a->disableAuto && b->disableAuto) << "the cars never touched";
    return {Body(a).velocity(), Body(b).velocity()};
}

void ExpectVelocity(const glm::vec3& v, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(v.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(v.y, expected.y, 0.05f) << what;
    EXPECT_NEAR(v.z, expected.z, 0.05f) << what;
}

// Both cars face +z, so the rear one's nose meets a tail. The hitter gets the plain push of 6, the
// car hit from behind 9.6, which is 1.6 times as much. The approach speed of 4 plays no part:
// head-on at 3 each or sideways at 2 also leaves 6.
TEST(CarPushRule, RearEndThrowsTheFrontCarForwardAndTheHitterBack) {
    CarFixture f;
    Car* front = f.AddCar("front", {0.f, 0.f, 0.f}, 0.f);
    Car* rear = f.AddCar("rear", {0.f, 0.f, -1.6f}, 0.f);
    const Collision c = Collide(f, front, rear, {0.f, 0.f, 0.f}, {0.f, 0.f, 4.f});
    ExpectVelocity(c.a, {0.f, 0.f, 9.6f}, "front: tail hit along the rear car's heading");
    ExpectVelocity(c.b, {0.f, 0.f, -6.f}, "rear: straight back with the front car's mass");
    EXPECT_EQ(front->lastCollisionCar.get(), &rear->node());
    EXPECT_EQ(rear->lastCollisionCar.get(), &front->node());
}

TEST(CarPushRule, HeadOnAndSideBySidePushAwayFromTheOtherCentre) {
    {
        CarFixture f;
        auto* a = f.AddCar("a", {0.f, 0.f, 0.f}, 0.f);
        Car* b = f.AddCar("b", {0.f, 0.f, 1.6f}, 180.f);
        const Collision c = Collide(f, a, b, {0.f, 0.f, 3.f}, {0.f, 0.f, -3.f});
        ExpectVelocity(c.a, {0.f, 0.f, -6.f}, "head-on a");
        ExpectVelocity(c.b, {0.f, 0.f, 6.f}, "head-on b");
    }
    {
        CarFixture f;
        auto* a = f.AddCar("a", {0.f, 0.f, 0.f}, 0.f);
        Car* b = f.AddCar("b", {0.8f, 0.f, 0.f}, 350.f);   // its nose touches a's side, ahead of both tail cones
        const Collision c = Collide(f, a, b, {0.f, 0.f, 0.f}, {-2.f, 0.f, 0.f});
        // The line between the centres may be tilted when the cars touch, so x gets a loose bound
        // and the length a tight one: 5 out of 6 allows a tilt of about 33 degrees.
        EXPECT_LT(c.a.x, -5.f) << "side by side: a is pushed away from b";
        EXPECT_GT(c.b.x, 5.f) << "side by side: b is pushed away from a";
        EXPECT_NEAR(glm::length(c.a), 6.f, 0.05f);
        EXPECT_NEAR(glm::length(c.b), 6.f, 0.05f);
    }
}

// b drives along +x into a's flank. a is thrown the way b points and b the way a points, +z, so b
// does not bounce back along -x.
TEST(CarPushRule, SideHitPushesEachAlongTheOthersHeading) {
    CarFixture f;
    auto* a = f.AddCar("a", {0.f, 0.f, 0.f}, 0.f);
    Car* b = f.AddCar("b", {-1.6f, 0.f, 0.f}, 90.f);
    const Collision c = Collide(f, a, b, {0.f, 0.f, 0.f}, {4.f, 0.f, 0.f});
    ExpectVelocity(c.a, {6.f, 0.f, 0.f}, "a along b's heading 90");
    ExpectVelocity(c.b, {0.f, 0.f, 6.f}, "b along a's heading 0");
}

// The contact is made by hand, because real bodies would not meet at a chosen angle. 44 degrees
// off the rear axis is inside the cone and gives 9.6; 46 is outside and gives 6.
TEST(CarPushRule, TailConeIsFortyFiveDegreesEachSideOfTheRearAxis) {
    struct Case {
        float degreesOffRear;
        float expectedSpeed;
    };
    for (const Case k : {Case{44.f, 9.6f}, Case{46.f, 6.f}, Case{-44.f, 9.6f}, Case{-46.f, 6.f}}) {
        CarFixture f;
        engine::Node* n = f.world.CreateNode("probe");
        n->SetTag("Car");
        n->SetLocalScale(glm::vec3(0.5f));
        // Without gravity and 3 units up, the probe stays clear of the island, so the made contact
        // is the one push it gets.
        n->AddComponent<engine::RigidBody>()->SetUseGravity(false);
        n->SetLocalPosition({0.f, 3.f, 0.f});
        auto* probe = n->AddComponent<game_test::TestCar>();
        probe->carPrefab = game_test::CarBodyTemplate();
        Car* other = f.AddCar("other", {0.f, 3.f, -3.f}, 0.f);
        Body(other).SetUseGravity(false);
        f.StepPhysics(1);

        // The probe faces heading 0, so 180 is straight behind it: 44 becomes 224 and -44 becomes
        // 136.
        const glm::vec3 dir = engine::HeadingDirection(180.f + k.degreesOffRear);
        engine::ContactEvent e;
        e.other = &other->node();
        e.points = {glm::vec3(0.f, 3.f, 0.f) + 0.6f * dir};
        probe->OnContactBegin(e);
        EXPECT_NEAR(glm::length(Body(probe).velocity()), k.expectedSpeed, 1e-3f) << k.degreesOffRear;
    }
}

// The cars stand 3 apart and do not touch, so a push could come from the made events alone.
// Neither the ground nor a car already falling may pause a's driving or be remembered as the last
// car hit.
TEST(CarPushRule, NonCarsAndFallingCarsAreIgnored) {
    CarFixture f;
    auto* a = f.AddCar("a", {0.f, 0.f, 0.f}, 0.f);
    Car* b = f.AddCar("b", {3.f, 0.f, 0.f}, 0.f);
    f.StepPhysics(2);
    b->willDie = true;
    engine::ContactEvent fromFalling;
    fromFalling.other = &b->node();
    a->OnContactBegin(fromFalling);
    engine::ContactEvent fromIsland;
    fromIsland.other = f.island->Find("Map/Ground");
    a->OnContactBegin(fromIsland);
    EXPECT_FALSE(a->disableAuto);
    EXPECT_EQ(a->lastCollisionCar.get(), nullptr);
}

TEST(CarPushRule, PushPausesDrivingForTwoTenthsRestartedByEveryPush) {
    CarFixture f;
    auto* a = f.AddCar("a", {0.f, 0.f, 0.f}, 0.f);
    Car* b = f.AddCar("b", {3.f, 0.f, 0.f}, 0.f);
    f.StepPhysics(2);
    engine::ContactEvent e;
    e.other = &b->node();
    a->OnContactBegin(e);
    f.Seconds(0.15);
    a->OnContactBegin(e);
    f.Seconds(0.15);
    // This is 0.3 s after the first push but 0.15 s after the second; a pause counted from the
    // first would be over.
    EXPECT_TRUE(a->disableAuto) << "the second push restarted the pause";
    f.Seconds(0.1);
    EXPECT_FALSE(a->disableAuto);
}

TEST(CarFall, CarPushedOffTheIslandFallsAndItsKillerScoresAndGrows) {
    CarFixture f;
    Car* killer = f.AddCar("killer", {0.f, 0.f, 0.f}, 0.f);
    Car* victim = f.AddCar("victim", {4.f, 0.f, 0.f}, 90.f);
    f.StepPhysics(3);
    killer->carInfoItem = std::make_shared<CarInfoItem>();
    victim->carInfoItem = std::make_shared<CarInfoItem>();
    victim->scoreNumber = 4;
    victim->lastCollisionCar = &killer->node();

    // The victim drives off the east edge of the island.
    for (int i = 0; i < 150 && !victim->willDie; ++i) {
        // y is forced to 0 as well, so this must stop once the fall begins, or the car would not
        // sink.
        Body(victim).SetVelocity({5.f, 0.f, 0.f});
        f.StepPhysics(1);
    }
    ASSERT_TRUE(victim->willDie);
    EXPECT_GT(victim->node().position().x, 5.5f) << "it fell at the edge";
    // The killer takes over the victim's 4 points and gets 1 for the kill.
    EXPECT_EQ(killer->scoreNumber, 5);
    EXPECT_EQ(killer->carInfoItem->killed(), 1);
    EXPECT_EQ(victim->killerCarInfoItem, killer->carInfoItem);
    EXPECT_TRUE(victim->carCollider->Find("Body")->GetComponent<engine::CapsuleCollider>()->isTrigger());

    f.Seconds(0.6);
    EXPECT_NEAR(killer->node().localScale().x, 1.0f, 1e-4f) << "scale 0.1 x 5 + 0.5";
    EXPECT_NEAR(Body(killer).mass(), 1.25f, 1e-5f);
    EXPECT_NEAR(victim->carExit->localScale().y, 1.f, 1e-5f) << "the victim did not grow";
    EXPECT_NEAR(killer->carExit->localScale().y, 0.6f, 1e-5f);
    EXPECT_LT(Body(victim).velocity().y, -9.9f) << "falls at 10 units per second";
    EXPECT_LT(victim->node().position().y, -2.f);
}

// Under the growth rule a score of 1 would give a scale of 0.1 x 1 + 0.5 = 0.6; here the killer
// stays at 0.5 with mass 1.
TEST(CarFall, ArenaKillsCountButNobodyGrows) {
    CarFixture f;
    f.gm->gameMode = GameModeArena1;
    Car* killer = f.AddCar("killer", {0.f, 0.f, 0.f}, 0.f);
    Car* victim = f.AddCar("victim", {2.f, 0.f, 0.f}, 0.f);
    f.StepPhysics(3);
    killer->carInfoItem = std::make_shared<CarInfoItem>();
    victim->lastCollisionCar = &killer->node();
    victim->CarWillExit();
    victim->CarWillExit();   // a second call while falling changes nothing
    f.Seconds(0.6);
    EXPECT_EQ(killer->scoreNumber, 1);
    EXPECT_EQ(killer->carInfoItem->killed(), 1);
    EXPECT_FLOAT_EQ(killer->node().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Body(killer).mass(), 1.f);
}

// The order of the two exits matters: the killer is already falling when the victim goes. The
// victim still stores who pushed it, but the killer's score and record stay at 0.
TEST(CarFall, AFallingKillerIsRecordedButScoresNothing) {
    CarFixture f;
    Car* killer = f.AddCar("killer", {0.f, 0.f, 0.f}, 0.f);
    Car* victim = f.AddCar("victim", {2.f, 0.f, 0.f}, 0.f);
    f.StepPhysics(3);
    killer->carInfoItem = std::make_shared<CarInfoItem>();
    victim->lastCollisionCar = &killer->node();
    killer->CarWillExit();   // went over the edge first
    victim->CarWillExit();
    EXPECT_EQ(victim->killerCarInfoItem, killer->carInfoItem);
    EXPECT_EQ(killer->scoreNumber, 0);
    EXPECT_EQ(killer->carInfoItem->killed(), 0);
}

// With gravity off the car keeps its height of 0.8 while it is driven from x = 5 past the edge,
// near 5.5, to beyond 7. Leaving the island sideways is not enough for a fall; the height counts
// too.
TEST(CarFall, MarkerLeavingTheIslandWhileTheCarIsHighDoesNothing) {
    CarFixture f;
    auto* car = f.AddCar("high", {5.f, 0.8f, 0.f}, 90.f);
    Body(car).SetUseGravity(false);
    f.StepPhysics(3);
    for (int i = 0; i < 60; ++i) {
        Body(car).SetVelocity({5.f, 0.f, 0.f});
        f.StepPhysics(1);
    }
    EXPECT_GT(car->node().position().x, 7.f);
    EXPECT_FALSE(car->willDie);
}

}   // namespace
