#pragma once
// The rigid-body simulation of one World. It runs inside World's fixed step:
//   1. changes since the last step are applied: colliders that appeared,
//      left, switched trigger/solid or changed shape; nodes that game code
//      moved, rotated or scaled (their bodies and colliders follow at once);
//   2. exactly one simulation step of 0.02 s;
//   3. dynamic bodies write their position and rotation back to their nodes;
//   4. events, in a fixed order: trigger exits, trigger enters, then
//      contact-begins, each group sorted by the pair's creation order.
// Contacts are found by comparing the touching pairs after each step with
// those after the one before, with hysteresis: a pair begins when two shapes
// come within kBeginDistance and ends when the simulation drops the last
// point between them, so a car resting on the ground does not flicker.
// Inactive or disabled components are out of the simulation; pairs they
// were in end (trigger exits go to the side still active).
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/World.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class RigidBody;

class PhysicsWorld : public WorldSystem {
public:
    static constexpr float kBeginDistance = 0.005f;

    static PhysicsWorld& Of(World& world);   // adds itself to the world on first use

    PhysicsWorld();
    ~PhysicsWorld() override;

    glm::vec3 gravity() const;          // (0, -9.81, 0)
    size_t touchingPairCount() const;   // contact and trigger pairs in effect after the last step

    void FixedStep(World& world, float dt) override;

    // Engine side: the components report their lifecycle here.
    std::uint64_t NextId();
    void BodyEnabled(RigidBody& body);
    void BodyDisabled(RigidBody& body);
    void BodyFlagsChanged(RigidBody& body);      // kinematic switch: takes effect at the next step
    void ColliderChanged(Collider& collider);    // enabled, trigger switch or shape change: next step
    void ColliderDisabled(Collider& collider);   // out at once

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}   // namespace engine
