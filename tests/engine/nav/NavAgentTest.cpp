// Agents steering rigid bodies over an island's mesh, through real physics.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Space.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using testing_support::IslandSettings;

// A world with island grounds, one nav mesh built over them, and cars to drive on it. Add the
// grounds, call Build, then create cars; a ground added or scaled later is not in the mesh until
// another build.
struct Island : testing_support::TestWorld {
    NavMeshDataPtr data = std::make_shared<NavMeshData>();
    std::vector<Node*> ground;

    Node* AddGround(float radius, const glm::vec3& at) {
        Node* n = world.CreateNode("Ground");
        n->SetPosition(at);
        // Set before the collider is added, since the collider is given no mesh of its own.
        n->AddComponent<MeshFilter>()->mesh = testing_support::IslandMesh(radius);
        n->AddComponent<MeshCollider>();
        ground.push_back(n);
        return n;
    }
    // Reads each ground's transform at the time of the call, scale included, so call it again
    // after a ground has changed.
    std::vector<NavMeshBuildSource> Sources() const {
        std::vector<NavMeshBuildSource> out;
        for (Node* n : ground) {
            NavMeshBuildSource s;
            s.sourceMesh = n->GetComponent<MeshFilter>()->mesh;
            s.transform = n->localToWorld();
            out.push_back(s);
        }
        return out;
    }
    void Build() {
        NavSystem& nav = NavSystem::Of(world);
        // The box is a centre and a full size: it reaches from -40 to 40 in x and z and from -5 to
        // 5 in y.
        nav.UpdateNavMeshData(data, IslandSettings(), Sources(), {{0.f, 0.f, 0.f}, {80.f, 10.f, 80.f}});
        // The data is added once; a later Build updates the same data in place.
        if (!added) nav.AddNavMeshData(data), added = true;
    }
    // The capsule is 1 high around the node and the island's top is at 0.5, so a resting car has y
    // = 0.5 + 0.5 = 1. Heading 0 looks along +z, 90 along +x.
    NavAgent* Car(const glm::vec3& at, float headingDegrees = 0.f) {
        Node* n = world.CreateNode("Car");
        n->SetPosition(at);
        n->SetRotation(glm::angleAxis(glm::radians(headingDegrees), kUp));
        auto* capsule = n->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.f;
        auto* body = n->AddComponent<RigidBody>();
        // Only turning about the vertical axis is left, so the capsule cannot tip over.
        body->SetAngularFactor({0.f, 1.f, 0.f});
        // Without friction the floor does not brake the body, which the disabled-agent test relies
        // on.
        body->SetFriction(0.f);
        auto* agent = n->AddComponent<NavAgent>();
        agent->speed = 4.f;
        agent->acceleration = 20.f;
        agent->angularSpeed = 360.f;
        return agent;
    }
    bool added = false;
};

// Leaves height out: a car's centre rides 0.5 above the goal points, which alone would use up the
// 0.5 the tests allow.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST(NavAgent, DrivesToItsDestinationWithACompletePathAndFallingRemainingDistance) {
    Island w;
    w.AddGround(10.f, {0.f, 0.f, 0.f});
    w.Build();
    NavAgent* car = w.Car({-6.f, 1.f, 0.f}, 90.f);
    EXPECT_EQ(car->remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(car->pathStatus(), NavPathStatus::PathInvalid);
    const glm::vec3 goal(5.f, 0.5f, 3.f);
    ASSERT_TRUE(car->SetDestination(goal));
    EXPECT_EQ(car->pathStatus(), NavPathStatus::PathComplete);
    // From (-6, 0) to (5, 3) is 11 along x and 3 along z, so about 11.4. No frame has run yet: the
    // path is there as soon as SetDestination returns.
    EXPECT_NEAR(car->remainingDistance(), std::sqrt(121.f + 9.f), 0.1f);
    float last = car->remainingDistance();
    int rises = 0;
    w.Until(
        [&] {
            // Counts rises above a small tolerance. The result of Until is not used, so the checks
            // after it tell whether the car arrived.
            rises += car->remainingDistance() > last + 1e-3f;
            last = car->remainingDistance();
            return car->remainingDistance() < 0.5f;
        },
        10.0);
    EXPECT_EQ(rises, 0);
    EXPECT_LT(car->remainingDistance(), 0.5f);
    EXPECT_GT(car->remainingDistance(), 0.f);   // an arrived agent still reports where it is
    EXPECT_EQ(car->pathStatus(), NavPathStatus::PathComplete);
    // At an acceleration of 20, the top speed of 4 is gone in 0.2 seconds, so half a second is
    // enough to stop.
    w.Seconds(0.5);
    EXPECT_LT(glm::length(car->node().GetComponent<RigidBody>()->velocity() * glm::vec3(1, 0, 1)), 0.05f);
    EXPECT_LT(FlatDistance(car->node().position(), goal), 0.5f);
    EXPECT_NEAR(car->node().position().y, 1.f, 0.1f);   // rode on the island, not through it
}

TEST(NavAgent, TurnsAtItsAngularSpeedBeforeItDrivesOff) {
    Island w;
    w.AddGround(10.f, {0.f, 0.f, 0.f});
    w.Build();
    NavAgent* car = w.Car({0.f, 1.f, 0.f}, 0.f);   // facing +z
    car->angularSpeed = 90.f;
    car->SetDestination({0.f, 0.5f, -6.f});   // straight behind
    w.Seconds(1.0);
    const float heading = HeadingOf(car->node().forward());
    // One second at 90 degrees per second is half of the turn to a goal straight behind; fabs
    // accepts either direction.
    EXPECT_NEAR(std::fabs(DeltaAngle(0.f, heading)), 90.f, 3.f);
    EXPECT_LT(FlatDistance(car->node().position(), {0.f, 0.f, 0.f}), 0.2f);   // turning on the spot, not circling
    ASSERT_TRUE(w.Until([&] { return car->remainingDistance() < 0.5f; }, 10.0));
}

TEST(NavAgent, FollowsCornersAroundTheBorderAndFailsWhereThereIsNoMesh) {
    Island w;
    w.AddGround(4.f, {0.f, 0.f, 0.f});
    // The circles cross at x = 3.5, where the ground reaches only sqrt(16 - 12.25), about 1.94, in
    // z. The straight line at z = 3 would leave it there, so the path needs at least one corner
    // between its ends.
    w.AddGround(4.f, {7.f, 0.f, 0.f});   // two round halves joined by a narrow waist
    w.Build();
    NavAgent* car = w.Car({-1.f, 1.f, 3.f}, 90.f);
    const glm::vec3 goal(8.f, 0.5f, 3.f);
    ASSERT_TRUE(car->SetDestination(goal));
    EXPECT_EQ(car->pathStatus(), NavPathStatus::PathComplete);
    EXPECT_GE(car->path().corners.size(), 3u);
    ASSERT_TRUE(w.Until([&] { return car->remainingDistance() < 0.5f; }, 15.0));
    EXPECT_LT(FlatDistance(car->node().position(), goal), 0.5f);
    EXPECT_NEAR(car->node().position().y, 1.f, 0.1f);   // never left the ground on the way

    // A destination that fails also drops the finished path instead of keeping it.
    EXPECT_FALSE(car->SetDestination({30.f, 0.5f, 0.f}));
    EXPECT_EQ(car->pathStatus(), NavPathStatus::PathInvalid);
    EXPECT_EQ(car->remainingDistance(), std::numeric_limits<float>::infinity());
    car->Warp({40.f, 1.f, 0.f});
    EXPECT_FALSE(car->isOnNavMesh());
}

TEST(NavAgent, KeepsDrivingAfterARebuildOfTheShrunkenIsland) {
    Island w;
    Node* ground = w.AddGround(10.f, {0.f, 0.f, 0.f});
    w.Build();
    NavAgent* car = w.Car({-7.f, 1.f, 0.f}, 90.f);
    const glm::vec3 goal(4.f, 0.5f, 0.f);
    car->SetDestination(goal);
    w.Seconds(0.5);
    const float before = car->remainingDistance();
    // The radius goes from 10 to 7, so the goal at x = 4 is still on the island.
    ground->SetLocalScale({0.7f, 1.f, 0.7f});   // the car now stands near the new edge
    // Sources is called after the scaling, so the build sees the smaller island.
    auto op = NavSystem::Of(w.world).UpdateNavMeshDataAsync(w.data, IslandSettings(), w.Sources(),
                                                            {{0.f, 0.f, 0.f}, {80.f, 10.f, 80.f}});
    w.Frames(1);
    ASSERT_TRUE(op->isDone());
    // Gives the agent time to take up the new mesh before its path is checked.
    w.Frames(2);
    EXPECT_TRUE(car->isOnNavMesh());
    EXPECT_EQ(car->pathStatus(), NavPathStatus::PathComplete);
    EXPECT_LT(car->remainingDistance(), before);
    ASSERT_TRUE(w.Until([&] { return car->remainingDistance() < 0.5f; }, 10.0));
    EXPECT_LT(FlatDistance(car->node().position(), goal), 0.5f);
}

TEST(NavAgent, ADisabledAgentLeavesTheBodyToPhysics) {
    Island w;
    w.AddGround(10.f, {0.f, 0.f, 0.f});
    w.Build();
    NavAgent* car = w.Car({0.f, 1.f, 0.f}, 90.f);
    car->SetDestination({6.f, 0.5f, 0.f});
    w.Seconds(0.3);
    car->SetEnabled(false);
    auto* body = car->node().GetComponent<RigidBody>();
    // Replaces the speed towards +x that the agent had built up, so sideways motion later could
    // only come from steering.
    body->SetVelocity({0.f, 0.f, 2.f});
    w.Seconds(0.2);
    // Only the floor acts on it now (an agent would have turned it back towards +x).
    EXPECT_GT(body->velocity().z, 1.5f);
    EXPECT_LE(body->velocity().z, 2.01f);
    EXPECT_NEAR(body->velocity().x, 0.f, 0.05f);
}

}   // namespace
