/*
 * Ties a collider's life cycle to the physics world. Awake records the world; enabling and shape
 * changes then only mark the collider dirty, and the next fixed step detaches and reattaches it,
 * while disabling takes it out at once.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->tag.collider = this; }

Collider::~Collider() {
    // A physics world destroyed first clears this pointer in the colliders it still holds, so they
    // do not call back into it.
    if (state_->world && state_->place != ColliderState::Place::None) state_->world->ColliderDisabled(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ShapeChanged();
}

RigidBody* Collider::body() const { return state_->body; }

void Collider::ShapeChanged() {
    if (state_->world && isActiveAndEnabled()) state_->world->ColliderChanged(*this);
}

void Collider::Awake() {
    PhysicsWorld& pw = PhysicsWorld::Of(world());
    state_->world = &pw;
    state_->tag.id = pw.NextId();
}

void Collider::OnEnable() { state_->world->ColliderChanged(*this); }
void Collider::OnDisable() {
    if (state_->world) state_->world->ColliderDisabled(*this);
}
void Collider::OnDestroy() {}

}   // namespace engine
