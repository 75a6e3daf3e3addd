/*
 * Switches a behaviour on and off and passes its routines to the world of its node, with the
 * behaviour as their owner. SetEnabled uses enabledCalled_ to pair OnEnable with OnDisable, and
 * queues the behaviour for Start if that is still owed. Invoke wraps its call in a routine that
 * waits first, so it is stopped like any other routine.
 */
#include "engine/core/Behaviour.h"

#include <cassert>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

World& Behaviour::world() const {
    assert(node_ && node_->world() && "behaviour used before its node joined a world");
    return *node_->world();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World* w = node_ ? node_->world() : nullptr;
    // Before Awake, or while the node is inactive, only the flag changes here and no hook runs.
    if (!w || !node_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        if (!started_) w->pendingStart_.push_back(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) {
    if (node_ && node_->world()) world().StopRoutine(id);
}
void Behaviour::StopAllRoutines() {
    if (node_ && node_->world()) world().StopAllRoutines(this);
}

namespace {
Routine DelayedCall(std::function<void()> call, double delay) {
    co_await Wait(delay);
    call();
}
}   // namespace

RoutineId Behaviour::Invoke(std::function<void()> call, float delaySeconds) {
    return StartRoutine(DelayedCall(std::move(call), delaySeconds));
}

}   // namespace engine
