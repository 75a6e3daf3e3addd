// Bodies, their colliders and their nodes kept in step.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace physics_test;
using engine::Node;

TEST_F(PhysicsFixture, ABodyFallsAndRestsOnTheFloorWithItsNodeFollowing) {
    Floor();
    Node* car = Car("car", {0.f, 2.f, 0.f});
    Steps(100);
    // The capsule's lowest point (centre 0.3 up, radius 0.3) sits on the top.
    EXPECT_NEAR(car->position().y, 0.f, 0.02f);
    EXPECT_NEAR(Rb(car)->velocity().y, 0.f, 0.05f);
}

TEST_F(PhysicsFixture, ACommandedVelocityIsKeptOnTheFloorAndAMovedNodeTeleportsItsBody) {
    Floor();
    Node* car = Car("car", {0.f, 0.f, -5.f});
    Steps(10);
    for (int i = 0; i < 50; ++i) {   // one second at 4 units per second, set every step as the game does
        Rb(car)->SetVelocity({0.f, 0.f, 4.f});
        Steps(1);
    }
    EXPECT_NEAR(car->position().z, -1.f, 0.05f);

    car->SetPosition({3.f, 0.f, 3.f});
    Steps(1);
    EXPECT_NEAR(car->position().x, 3.f, 1e-3f);
    EXPECT_NEAR(car->position().z, 3.f + 4.f * 0.02f, 0.05f);   // the velocity survives the move
}

TEST_F(PhysicsFixture, TheSameImpulseChangesVelocityByImpulseOverMass) {
    struct Case {
        float mass;
        float dv;
    };
    for (Case c : {Case{1.f, 6.f}, Case{3.f, 2.f}, Case{1.25f, 4.8f}}) {
        Node* car = Car("car", {0.f, 5.f, 0.f});
        Rb(car)->SetUseGravity(false);
        Steps(1);
        Rb(car)->SetMass(c.mass);
        const glm::vec3 before = Rb(car)->velocity();
        Rb(car)->AddImpulse({6.f, 0.f, 0.f});
        EXPECT_NEAR(Rb(car)->velocity().x - before.x, c.dv, 1e-4f) << "mass " << c.mass;
        Steps(1);
        EXPECT_NEAR(Rb(car)->velocity().x - before.x, c.dv, 1e-3f) << "mass " << c.mass;
        world.DestroyImmediate(car);
    }
}

TEST_F(PhysicsFixture, AKinematicBodyStopsAndIsNotPushedThenFallsWhenDynamicAgain) {
    Node* car = Car("car", {0.f, 5.f, 0.f});
    Steps(10);
    Rb(car)->SetKinematic(true);
    const glm::vec3 held = car->position();
    Node* pusher = Car("pusher", held + glm::vec3(0.f, 0.f, -1.5f));
    Rb(pusher)->SetUseGravity(false);
    for (int i = 0; i < 50; ++i) {
        Rb(car)->SetVelocity({0.f, 0.f, 5.f});   // ignored while kinematic
        Rb(pusher)->SetVelocity({0.f, 0.f, 5.f});
        Steps(1);
    }
    EXPECT_NEAR(glm::distance(car->position(), held), 0.f, 1e-5f);
    EXPECT_EQ(Rb(car)->velocity(), glm::vec3(0.f));

    // Moved by its node while kinematic, it stays where it was put.
    car->SetPosition(held + glm::vec3(5.f, 0.f, 0.f));
    Steps(5);
    EXPECT_NEAR(car->position().x, held.x + 5.f, 1e-5f);

    Rb(car)->SetKinematic(false);
    Steps(10);
    EXPECT_LT(car->position().y, held.y - 0.1f);
    EXPECT_LT(Rb(car)->velocity().y, -1.f);
}

namespace {
engine::MeshPtr Quad(float half) {
    auto m = std::make_shared<engine::Mesh>();
    m->positions = {{-half, 0.f, -half}, {half, 0.f, -half}, {half, 0.f, half}, {-half, 0.f, half}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

Node* Ball(engine::World& world, const glm::vec3& at) {
    Node* n = world.CreateNode("ball");
    n->SetPosition(at);
    n->AddComponent<engine::RigidBody>();
    n->AddComponent<engine::SphereCollider>();
    return n;
}
}   // namespace

// The island shrinks and cars grow by node scale while the round runs.
TEST_F(PhysicsFixture, ScalingANodeAtRunTimeReshapesItsColliders) {
    for (bool mesh : {false, true}) {
        Node* floor;
        if (mesh) {
            floor = world.CreateNode("island");
            floor->AddComponent<engine::MeshFilter>()->mesh = Quad(5.f);
            floor->AddComponent<engine::MeshCollider>();
        } else {
            floor = Box("island", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
        }
        Node* grows = Ball(world, {-2.f, 0.5f, 0.f});
        Node* nearEdge = Ball(world, {3.f, 0.5f, 0.f});
        Steps(30);
        EXPECT_NEAR(grows->position().y, 0.5f, 0.02f) << "mesh " << mesh;

        grows->SetLocalScale(glm::vec3(2.f));
        Steps(60);
        EXPECT_NEAR(grows->position().y, 1.f, 0.02f) << "mesh " << mesh;
        EXPECT_NEAR(nearEdge->position().y, 0.5f, 0.02f) << "mesh " << mesh;

        floor->SetLocalScale({0.4f, 1.f, 0.4f});   // edge now at 2
        Steps(30);
        EXPECT_LT(nearEdge->position().y, -0.5f) << "mesh " << mesh;
        EXPECT_NEAR(grows->position().y, 1.f, 0.02f) << "mesh " << mesh;
        for (Node* n : {floor, grows, nearEdge}) world.DestroyImmediate(n);
    }
}

// Colliders on children make one body; resting, it touches the floor once.
TEST_F(PhysicsFixture, ABodyOfSeveralCollidersRestsAsOneAndReportsOneContact) {
    Node* floor = Floor();
    Node* n = world.CreateNode("dumbbell");
    n->SetPosition({0.f, 1.f, 0.f});
    n->AddComponent<engine::RigidBody>();
    auto* log = n->AddComponent<Recorder>();
    for (float x : {-1.f, 1.f}) {
        Node* end = n->CreateChild("end");
        end->SetLocalPosition({x, 0.f, 0.f});
        end->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    }
    Steps(300);
    EXPECT_NEAR(n->position().y, 0.25f, 0.02f);
    EXPECT_NEAR(n->position().x, 0.f, 0.01f);
    EXPECT_EQ(log->Count("contact", floor), 1);
    EXPECT_EQ(Rb(n), n->child(0)->GetComponent<engine::SphereCollider>()->body());
}

// The island shrinks a little every frame of a round: a car in its middle
// keeps standing, touching it once, and its exit marker stays inside the volume.
// As a mesh and as a prism standing on the outline (which is scaled in place).
TEST_F(PhysicsFixture, AnIslandShrinkingEveryStepKeepsACarStandingAndTouchingOnce) {
    for (bool prism : {false, true}) {
        SCOPED_TRACE(prism ? "prism" : "mesh");
        Node* island = world.CreateNode("island");
        Node* volume = island->CreateChild("volume");
        if (prism) {
            const std::vector<glm::vec2> square = {{-5.f, -5.f}, {5.f, -5.f}, {5.f, 5.f}, {-5.f, 5.f}};
            island->AddComponent<engine::PrismCollider>()->SetOutline(square, -2.f, 0.f);
            auto* inside = volume->AddComponent<engine::PrismCollider>();
            inside->SetOutline(square, 0.f, 0.2f);
            inside->SetTrigger(true);
        } else {
            island->AddComponent<engine::MeshFilter>()->mesh = Quad(5.f);
            island->AddComponent<engine::MeshCollider>();
            auto* sheet = volume->AddComponent<engine::MeshCollider>();
            sheet->mesh = Quad(5.f);
            sheet->SetTrigger(true);
        }
        volume->SetLocalPosition({0.f, 0.1f, 0.f});
        Node* car = Car("car", {1.f, 0.f, 0.f});
        Node* exit = car->CreateChild("Exit");
        exit->AddComponent<engine::BoxCollider>()->size = {0.1f, 0.4f, 0.1f};
        exit->GetComponent<engine::BoxCollider>()->SetTrigger(true);
        auto* carLog = car->AddComponent<Recorder>();
        auto* exitLog = exit->AddComponent<Recorder>();
        for (int i = 0; i < 300; ++i) {
            island->SetLocalScale(island->localScale() * 0.998f);
            Steps(1);
            ASSERT_NEAR(car->position().y, 0.f, 0.03f) << "step " << i;
        }
        EXPECT_EQ(carLog->Count("contact", island), 1);
        EXPECT_EQ(exitLog->Count("enter", volume), 1);
        EXPECT_EQ(exitLog->Count("exit", volume), 0);
        // Once the edge passes the car, it falls and the marker leaves.
        EXPECT_TRUE(tw.Until(
            [&] {
                island->SetLocalScale(island->localScale() * 0.99f);
                return car->position().y < -1.f;
            },
            5.0));
        EXPECT_EQ(exitLog->Count("exit", volume), 1);
        world.DestroyImmediate(island);
        world.DestroyImmediate(car);
    }
}

namespace {
// An island's top as an extruded outline makes it: a fan of long thin triangles.
engine::MeshPtr Fan(float radius, int segments) {
    auto m = std::make_shared<engine::Mesh>();
    m->positions.push_back({0.f, 0.f, 0.f});
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * float(i) / float(segments);
        m->positions.push_back({radius * std::cos(a), 0.f, radius * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        m->indices.insert(m->indices.end(), {0u, 1u + std::uint32_t(i), 1u + std::uint32_t((i + 1) % segments)});
    return m;
}
}   // namespace

TEST_F(PhysicsFixture, ACarDrivingAcrossTheSeamsOfAMeshIslandStaysLevelAndTouchesItOnce) {
    Node* island = world.CreateNode("island");
    island->AddComponent<engine::MeshFilter>()->mesh = Fan(8.f, 24);
    island->AddComponent<engine::MeshCollider>();
    Node* car = Car("car", {-6.f, 0.f, 0.3f}, 90.f);
    auto* log = car->AddComponent<Recorder>();
    Steps(5);
    for (int i = 0; i < 200; ++i) {   // through the middle, where every seam meets
        Rb(car)->SetVelocity({6.f, 0.f, 0.f});
        Steps(1);
        ASSERT_NEAR(car->position().y, 0.f, 0.006f) << "at x " << car->position().x;
        if (car->position().x > 6.f) break;
    }
    EXPECT_GT(car->position().x, 6.f);
    EXPECT_EQ(log->Count("contact", island), 1);
}

// A collider belongs to the nearest enabled body above it, whenever the parts
// arrive (a template's, a behaviour's at its start) and as bodies come and go.
TEST_F(PhysicsFixture, AColliderBelongsToTheNearestEnabledBodyAboveIt) {
    Node* outer = world.CreateNode("outer");
    outer->SetPosition({0.f, 5.f, 0.f});
    Node* inner = outer->CreateChild("inner");
    inner->SetLocalPosition({2.f, 0.f, 0.f});
    auto* sphere = inner->AddComponent<engine::SphereCollider>();
    Steps(1);
    EXPECT_EQ(sphere->body(), nullptr);   // static until a body arrives

    auto* outerBody = outer->AddComponent<engine::RigidBody>();
    outerBody->SetUseGravity(false);
    Steps(1);
    EXPECT_EQ(sphere->body(), outerBody);

    auto* innerBody = inner->AddComponent<engine::RigidBody>();
    innerBody->SetUseGravity(false);
    Steps(1);
    EXPECT_EQ(sphere->body(), innerBody);

    innerBody->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(sphere->body(), outerBody);

    // Moving the outer body carries the collider along: it now pushes what it meets.
    Node* ball = world.CreateNode("ball");
    ball->SetPosition({2.f, 5.f, 3.f});
    auto* ballBody = ball->AddComponent<engine::RigidBody>();
    ballBody->SetUseGravity(false);
    ball->AddComponent<engine::SphereCollider>();
    auto* log = ball->AddComponent<Recorder>();
    for (int i = 0; i < 60; ++i) {
        outerBody->SetVelocity({0.f, 0.f, 3.f});
        Steps(1);
    }
    EXPECT_EQ(log->Count("contact", outer), 1);
    EXPECT_GT(ball->position().z, 3.5f);

    world.Destroy(outerBody);
    Steps(2);
    EXPECT_EQ(sphere->body(), nullptr);
}

TEST_F(PhysicsFixture, AColliderMovedUnderAnotherBodyJoinsIt) {
    Node* a = world.CreateNode("a");
    auto* ra = a->AddComponent<engine::RigidBody>();
    ra->SetUseGravity(false);
    Node* b = world.CreateNode("b");
    b->SetPosition({5.f, 0.f, 0.f});
    auto* rb = b->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    Node* part = a->CreateChild("part");
    auto* box = part->AddComponent<engine::BoxCollider>();
    Steps(1);
    ASSERT_EQ(box->body(), ra);
    part->SetParent(b);
    Steps(2);
    EXPECT_EQ(box->body(), rb);
}
