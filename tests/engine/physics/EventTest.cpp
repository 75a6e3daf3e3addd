// Contact and trigger reports.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace physics_test;
using engine::Node;

TEST_F(PhysicsFixture, TwoCarsDrivingIntoEachOtherReportOneContactEachWithAPointBetweenThem) {
    Floor();
    Node* a = Car("a", {-2.f, 0.f, 0.f}, 90.f);
    Node* b = Car("b", {2.f, 0.f, 0.f}, 270.f);
    auto* ra = a->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    // Pressing into each other for a while, then resting against each other.
    for (int i = 0; i < 150; ++i) {
        if (i < 40) {
            Rb(a)->SetVelocity({3.f, 0.f, 0.f});
            Rb(b)->SetVelocity({-3.f, 0.f, 0.f});
        }
        Steps(1);
    }
    ASSERT_EQ(ra->Count("contact", b), 1);
    ASSERT_EQ(rb->Count("contact", a), 1);
    for (auto* r : {ra, rb}) {
        for (auto& e : r->log) {
            if (e.what != "contact" || e.other->CompareTag("Car") == false) continue;
            EXPECT_EQ(e.otherBody->name(), "Body");
            ASSERT_FALSE(e.points.empty());
            for (auto& p : e.points) EXPECT_NEAR(p.x, 0.f, 0.05f);
        }
    }
    // Each also touched the floor once, however long it rested on it.
    EXPECT_EQ(ra->Count("contact", world.Find("Floor")), 1);
}

namespace {
// A marker the way the game puts one on a car: a small trigger on a child of a body.
Node* Marker(engine::World& world, const glm::vec3& at, bool kinematic) {
    Node* n = world.CreateNode("markerBody");
    n->SetPosition(at);
    auto* rb = n->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    rb->SetKinematic(kinematic);
    Node* m = n->CreateChild("marker");
    auto* sphere = m->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.1f;
    sphere->SetTrigger(true);
    return n;
}
}   // namespace

// The volume is a box turned 45 degrees: its true boundary, not its bounding
// box, decides when the marker enters. The path runs 0.9 off the centre line,
// where the turned square's edge is at |x| = sqrt(2) - 0.9.
TEST_F(PhysicsFixture, AMarkerCrossingATurnedVolumeEntersAtItsTrueEdgeAndLeavesOnce) {
    for (bool kinematic : {false, true}) {
        Node* volume = Box("Map", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, true);
        volume->SetTag("Map");
        volume->SetEulerAngles({0.f, 45.f, 0.f});
        auto* inVolume = volume->AddComponent<Recorder>();
        Node* body = Marker(world, {-4.f, 0.f, 0.9f}, kinematic);
        auto* onMarker = body->Find("marker")->AddComponent<Recorder>();
        auto* onBody = body->AddComponent<Recorder>();
        for (int i = 0; i < 160; ++i) {   // 0.05 per step
            if (kinematic) body->SetPosition(body->position() + glm::vec3(0.05f, 0.f, 0.f));
            else Rb(body)->SetVelocity({2.5f, 0.f, 0.f});
            Steps(1);
        }
        const float edge = std::sqrt(2.f) - 0.9f + 0.1f * std::sqrt(2.f);
        ASSERT_EQ(onMarker->Count("enter"), 1) << "kinematic " << kinematic;
        ASSERT_EQ(onMarker->Count("exit"), 1) << "kinematic " << kinematic;
        EXPECT_NEAR(onMarker->log[0].at.x, -edge, 0.12f);
        EXPECT_NEAR(onMarker->log[1].at.x, edge, 0.12f);
        EXPECT_EQ(onMarker->log[0].other, volume);
        EXPECT_EQ(onMarker->log[0].otherBody, nullptr);
        // The volume hears of the marker and of the body that carries it; so does the body.
        ASSERT_EQ(inVolume->log.size(), 2u);
        EXPECT_EQ(inVolume->log[0].other, body->Find("marker"));
        EXPECT_EQ(inVolume->log[0].otherBody, body);
        EXPECT_EQ(onBody->Count("enter", volume), 1);
        EXPECT_EQ(onBody->Count("exit", volume), 1);
        world.DestroyImmediate(volume);
        world.DestroyImmediate(body);
    }
}

// A pushed car's capsule turns into a trigger: it drops through the island,
// still enters the ocean's volume, and lands on what lies below once solid again.
TEST_F(PhysicsFixture, ACapsuleSwitchedToTriggerFallsThroughAndLandsWhenSolidAgain) {
    Floor(0.f);
    Node* below = Box("Below", {0.f, -8.5f, 0.f}, {20.f, 1.f, 20.f});
    Node* ocean = Box("Ocean", {0.f, -3.f, 0.f}, {20.f, 1.f, 20.f}, true);
    ocean->SetTag("OceanDie");
    Node* car = Car("car", {0.f, 0.f, 0.f});
    Node* other = Car("other", {0.f, 0.f, 1.5f});
    auto* log = car->AddComponent<Recorder>();
    auto* otherLog = other->AddComponent<Recorder>();
    Steps(20);
    EXPECT_NEAR(car->position().y, 0.f, 0.02f);

    Capsule(car)->SetTrigger(true);
    Capsule(other)->SetTrigger(true);   // both falling side by side: no car contact between them
    Steps(1);
    EXPECT_TRUE(tw.Until([&] { return car->position().y < -5.f; }, 5.0));
    EXPECT_EQ(log->Count("enter", ocean), 1);
    EXPECT_EQ(log->Count("contact", other), 0);
    EXPECT_EQ(otherLog->Count("contact", car), 0);

    Capsule(car)->SetTrigger(false);
    Steps(150);
    EXPECT_NEAR(car->position().y, -8.f, 0.05f);
    EXPECT_EQ(log->Count("contact", below), 1);
    EXPECT_EQ(log->Count("exit", ocean), 1);
}

TEST_F(PhysicsFixture, LeavingTheSimulationEndsPairsWithExitsToTheSideStillThere) {
    Node* volume = Box("volume", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, true);
    auto* inVolume = volume->AddComponent<Recorder>();
    Node* a = Marker(world, {0.f, 0.f, 0.f}, true);
    Node* b = Marker(world, {1.f, 0.f, 0.f}, true);
    Steps(2);
    ASSERT_EQ(inVolume->Count("enter"), 2);

    a->SetActive(false);
    Steps(1);
    EXPECT_EQ(inVolume->Count("exit", a->Find("marker")), 1);

    world.Destroy(b);
    Steps(2);   // nothing is told about a node that is gone
    EXPECT_EQ(inVolume->Count("exit"), 1);

    a->SetActive(true);
    Steps(1);
    EXPECT_EQ(inVolume->Count("enter", a->Find("marker")), 2);
}

// A sheet of triangles as a trigger: only a marker that really crosses it
// enters, wherever the sheet is turned and however its triangles lie.
TEST_F(PhysicsFixture, AMarkerEntersAMeshSheetOnlyWhereItCrossesIt) {
    auto sheet = std::make_shared<engine::Mesh>();
    sheet->positions = {{0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, {0.f, 0.f, 3.f}};   // one triangle, corner at the origin
    sheet->indices = {0, 1, 2};
    struct Case {
        glm::vec3 at;
        bool enters;
    };
    const Case cases[] = {
        {{0.5f, 0.04f, 0.5f}, true},    // crossing, inside the triangle
        {{0.5f, 0.08f, 0.5f}, false},   // 3 cm above
        {{1.6f, 0.f, 1.6f}, false},     // beyond the long edge, inside its box
        {{1.45f, 0.f, 1.45f}, true},    // just inside the long edge
    };
    for (const Case& c : cases) {
        Node* volume = world.CreateNode("sheet");
        volume->SetEulerAngles({0.f, 30.f, 0.f});
        auto* mesh = volume->AddComponent<engine::MeshCollider>();
        mesh->mesh = sheet;
        mesh->SetTrigger(true);
        Node* body = world.CreateNode("marker");
        body->SetPosition(volume->TransformPoint(c.at));
        auto* rb = body->AddComponent<engine::RigidBody>();
        rb->SetKinematic(true);
        body->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.1f);
        body->GetComponent<engine::BoxCollider>()->SetTrigger(true);
        auto* log = body->AddComponent<Recorder>();
        Steps(2);
        EXPECT_EQ(log->Count("enter", volume), c.enters ? 1 : 0) << c.at.x << " " << c.at.y << " " << c.at.z;
        world.DestroyImmediate(volume);
        world.DestroyImmediate(body);
    }
}
