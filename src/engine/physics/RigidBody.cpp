/*
 * Owns a Bullet rigid body with a compound shape and keeps it in step with the settings held in
 * the fields. Most setters store a value, then push it through a shared step: ApplyMaterial for
 * factors, friction, restitution and damping, RefreshMass for mass and inertia, RefreshAfterAdd
 * for gravity and sleeping. The Bullet body exists from construction, so setters work before
 * Awake, but OnEnable needs the world pointer that Awake stores. While kinematic, velocity and
 * impulse calls do nothing and Bullet is given a mass of zero.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::RigidBody() : state_(std::make_unique<BodyState>()) {
    BodyState& s = *state_;
    s.tag.kind = ObjectTag::Kind::Body;
    s.tag.body = this;
    s.compound = std::make_unique<btCompoundShape>();
    // No motion state and no inertia are passed; RefreshMass works out the inertia once there are
    // solids.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, s.compound.get());
    s.rb = std::make_unique<btRigidBody>(info);
    s.rb->setUserPointer(&s.tag);
    s.active = s.compound.get();
    ApplyMaterial();
}

RigidBody::~RigidBody() {
    if (state_->world && state_->inWorld) state_->world->BodyDisabled(*this);
}

void RigidBody::Awake() {
    PhysicsWorld& pw = PhysicsWorld::Of(world());
    state_->world = &pw;
    state_->tag.id = pw.NextId();
    if (kinematic_)
        state_->rb->setCollisionFlags(state_->rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    RefreshMass();
}

void RigidBody::OnEnable() { state_->world->BodyEnabled(*this); }
void RigidBody::OnDisable() {
    // The world pointer is null until Awake has run, so disabling before that does nothing.
    if (state_->world) state_->world->BodyDisabled(*this);
}
void RigidBody::OnDestroy() {}

glm::vec3 RigidBody::velocity() const { return kinematic_ ? glm::vec3(0.f) : ToGlm(state_->rb->getLinearVelocity()); }

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (kinematic_) return;
    state_->rb->setLinearVelocity(ToBt(v));
    state_->rb->activate();
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
    if (kinematic_) return;
    state_->rb->applyCentralImpulse(ToBt(impulse));
    state_->rb->activate();
}

void RigidBody::SetMass(float mass) {
    // Bullet takes a mass of 0 to mean a static body, so SetMass(0) stores 0.000001 and the body
    // stays dynamic.
    mass_ = std::max(mass, 1e-6f);
    RefreshMass();
}

// In place, so contacts and velocity carry on.
void RigidBody::RefreshMass() {
    btRigidBody& rb = *state_->rb;
    if (kinematic_) {
        rb.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
    } else {
        btVector3 inertia(0.f, 0.f, 0.f);
        // Without solids there is nothing to measure: the inertia stays zero, which Bullet treats
        // as not turning under torque.
        if (!state_->solids.empty()) state_->active->calculateLocalInertia(mass_, inertia);
        rb.setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be derived from
    // it again.
    rb.updateInertiaTensor();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    btRigidBody& rb = *state_->rb;
    if (kinematic) {
        // In place: massless, flagged, still, awake. The flag alone with the
        // mass kept lets the solver shove the body.
        rb.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        rb.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        RefreshMass();
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The simulation files bodies by kind when they join: leave and join again.
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The mass must be back before the body rejoins, because Bullet marks a massless body
        // static and ignores setGravity on it. Gravity and sleeping come last, since joining can
        // overwrite the gravity.
        RefreshMass();
        if (state_->world) state_->world->BodyFlagsChanged(*this);
        RefreshAfterAdd();
    }
}

void RigidBody::RefreshAfterAdd() {
    btRigidBody& rb = *state_->rb;
    if (useGravity_ && state_->world) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(state_->world->gravity()));
    } else if (useGravity_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0.f, -9.81f, 0.f));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0.f, 0.f, 0.f));
    }
    // The forced call is needed because the plain setter does not leave DISABLE_DEACTIVATION once
    // it is set.
    rb.forceActivationState(neverSleep || kinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    RefreshAfterAdd();
}

void RigidBody::SetAngularFactor(const glm::vec3& f) {
    angularFactor_ = f;
    ApplyMaterial();
}
void RigidBody::SetLinearFactor(const glm::vec3& f) {
    linearFactor_ = f;
    ApplyMaterial();
}
void RigidBody::SetFriction(float f) {
    friction_ = f;
    ApplyMaterial();
}
void RigidBody::SetRestitution(float r) {
    restitution_ = r;
    ApplyMaterial();
}
void RigidBody::SetLinearDamping(float d) {
    linearDamping_ = d;
    ApplyMaterial();
}
void RigidBody::SetAngularDamping(float d) {
    angularDamping_ = d;
    ApplyMaterial();
}

void RigidBody::ApplyMaterial() {
    btRigidBody& rb = *state_->rb;
    rb.setAngularFactor(ToBt(angularFactor_));
    rb.setLinearFactor(ToBt(linearFactor_));
    rb.setFriction(friction_);
    rb.setRestitution(restitution_);
    rb.setDamping(linearDamping_, angularDamping_);
}

}   // namespace engine
