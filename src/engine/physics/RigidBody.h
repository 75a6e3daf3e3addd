#pragma once
// A rigid body on a node. The colliders on this node and on its descendants
// (down to a node that carries a RigidBody of its own) make its shape. The
// physics step writes a dynamic body's position and rotation back to its node;
// game code that moves or scales the node teleports the body. Every setter may
// be called before the node joins a world and at any time after.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

struct BodyState;

class RigidBody : public Behaviour {
public:
    RigidBody();
    ~RigidBody() override;

    // Read at Awake. A body whose velocity the game sets every step must not
    // sleep: a sleeping body ignores a new velocity.
    bool neverSleep = true;

    glm::vec3 velocity() const;                  // zero while kinematic
    void SetVelocity(const glm::vec3& v);        // ignored while kinematic
    void AddImpulse(const glm::vec3& impulse);   // through the centre: velocity changes by impulse / mass at once

    float mass() const { return mass_; }
    void SetMass(float mass);   // in place; inertia follows; > 0
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);   // kinematic: moved only by its node, never by contacts
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    void SetAngularFactor(const glm::vec3& f);   // per axis, world space; (0, 1, 0) keeps a car upright
    void SetLinearFactor(const glm::vec3& f);
    void SetFriction(float f);   // combined by product with the other side's (static: 0.5)
    void SetRestitution(float r);
    void SetLinearDamping(float d);
    void SetAngularDamping(float d);
    float friction() const { return friction_; }

    // Engine side.
    BodyState& state() const { return *state_; }
    void RefreshMass();       // after the shape changed: inertia follows
    void RefreshAfterAdd();   // after joining the simulation: gravity and sleeping

protected:
    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    void ApplyMaterial();

    std::unique_ptr<BodyState> state_;
    float mass_ = 1.f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    glm::vec3 angularFactor_{1.f};
    glm::vec3 linearFactor_{1.f};
    float friction_ = 0.5f;
    float restitution_ = 0.f;
    float linearDamping_ = 0.f;
    float angularDamping_ = 0.05f;
};

}   // namespace engine
