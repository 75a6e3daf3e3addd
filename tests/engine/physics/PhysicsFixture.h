#pragma once
// A world with a floor, cars made the way the game makes them (a body on the
// car node, its capsule on a child) and a behaviour that records reports.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace physics_test {

struct Recorder : engine::Behaviour {
    struct Entry {
        std::string what;   // "enter", "exit", "contact"
        engine::Node* other;
        engine::Node* otherBody;   // contact: the other collider's node
        std::vector<glm::vec3> points;
        glm::vec3 at;   // this node's position when it came
    };
    std::vector<Entry> log;
    int Count(const std::string& what, const engine::Node* other = nullptr) const {
        int n = 0;
        for (auto& e : log) n += e.what == what && (!other || e.other == other);
        return n;
    }
    void OnContactBegin(const engine::ContactEvent& e) override {
        log.push_back({"contact", e.other, e.otherCollider, e.points, node().position()});
    }
    void OnTriggerEnter(const engine::TriggerEvent& e) override {
        log.push_back({"enter", e.other, e.otherBody, {}, node().position()});
    }
    void OnTriggerExit(const engine::TriggerEvent& e) override {
        log.push_back({"exit", e.other, e.otherBody, {}, node().position()});
    }
};

struct PhysicsFixture : ::testing::Test {
    testing_support::TestWorld tw;
    engine::World& world = tw.world;

    // One frame per fixed step keeps step counts exact.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(engine::World::kFixedDeltaTime);
    }

    engine::Node* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false) {
        engine::Node* n = world.CreateNode(name);
        n->SetPosition(at);
        auto* box = n->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->SetTrigger(trigger);
        return n;
    }

    engine::Node* Floor(float top = 0.f, float side = 20.f) {
        return Box("Floor", {0.f, top - 0.5f, 0.f}, {side, 1.f, side});
    }

    // A car: body on the node, upright, no friction against a commanded velocity.
    engine::Node* Car(const std::string& name, const glm::vec3& at, float headingDegrees = 0.f) {
        engine::Node* n = world.CreateNode(name);
        n->SetTag("Car");
        n->SetPosition(at);
        n->SetEulerAngles({0.f, headingDegrees, 0.f});
        auto* rb = n->AddComponent<engine::RigidBody>();
        rb->SetAngularFactor({0.f, 1.f, 0.f});
        rb->SetFriction(0.f);
        engine::Node* body = n->CreateChild("Body");
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.2f;
        capsule->direction = 2;
        capsule->center = {0.f, 0.3f, 0.f};
        return n;
    }

    static engine::RigidBody* Rb(engine::Node* n) { return n->GetComponent<engine::RigidBody>(); }
    static engine::CapsuleCollider* Capsule(engine::Node* car) {
        return car->Find("Body")->GetComponent<engine::CapsuleCollider>();
    }
};

}   // namespace physics_test
