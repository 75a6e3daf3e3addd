/*
 * Steers a node along the navigation mesh, one fixed step at a time. SetDestination and Warp can
 * plan at once; FixedUpdate plans unless that was done at the same fixed time, then steers. Plan
 * leaves the corners and remaining length for Steer, which turns the node first and takes the
 * velocity from its new heading. currentSpeed_ carries over between steps, so speed changes
 * gradually.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
// Drops height, so slopes and a raised body centre affect neither heading nor arrival at a corner.
glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.f, v.z}; }
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// How far off the mesh an agent still counts as on it: a car's centre rides above the floor.
constexpr float kReach = 2.f;
}   // namespace

bool NavAgent::SetDestination(const glm::vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    return Plan();
}

bool NavAgent::Warp(const glm::vec3& position) {
    node().SetPosition(position);
    currentSpeed_ = 0.f;
    velocity_ = glm::vec3(0.f);
    if (auto* body = node().GetComponent<RigidBody>()) body->SetVelocity(glm::vec3(0.f));
    NavMeshHit hit;
    onMesh_ = node().world() && NavSystem::Of(*node().world()).SamplePosition(position, hit, kReach, areaMask);
    if (hasDestination_) Plan();
    return onMesh_;
}

void NavAgent::OnEnable() {
    // Pick up whatever speed physics left the body with along its heading.
    currentSpeed_ = 0.f;
    // Only the forward part of the body's motion counts: sliding sideways or rolling backwards
    // starts the agent from 0.
    if (auto* body = node().GetComponent<RigidBody>())
        currentSpeed_ = std::max(0.f, glm::dot(Flat(body->velocity()), Flat(node().forward())));
}

bool NavAgent::Plan() {
    World* w = node().world();
    hasPath_ = false;
    if (!w) return false;
    // Stamped before the queries, so a failed plan is not repeated within the same fixed step.
    plannedAt_ = w->fixedTime();
    const NavSystem& nav = NavSystem::Of(*w);
    const glm::vec3 from = node().position();
    NavMeshHit start, hit;
    bool blocked = true;
    // One call both snaps the node to the mesh and casts the ray; the snapped start then serves
    // either kind of path.
    onMesh_ = nav.SampleAndRaycast(from, kReach, destination_, start, hit, blocked, areaMask);
    if (!onMesh_) {
        path_ = NavPath{};
    } else if (!blocked) {
        // Straight when nothing on the mesh stands between: the common case on an open island.
        path_.status = NavPathStatus::PathComplete;
        path_.corners.assign({start.position, hit.position});
        hasPath_ = true;
    } else {
        hasPath_ = nav.CalculatePath(start.position, destination_, path_, areaMask);
    }
    remaining_ = hasPath_ ? path_.Length() : kInfinity;
    return hasPath_;
}

void NavAgent::FixedUpdate() {
    if (!hasDestination_) return;
    if (plannedAt_ != world().fixedTime()) Plan();
    Steer(world().fixedDeltaTime());
}

void NavAgent::Steer(float dt) {
    RigidBody* body = node().GetComponent<RigidBody>();
    const glm::vec3 pos = node().position();
    // The next corner that is not where we stand.
    glm::vec3 corner = pos;
    bool last = true;
    if (hasPath_)
        for (size_t i = 1; i < path_.corners.size(); ++i) {
            // Corner 0 is the path's start, so the search begins at 1. Corners within
            // kArrivalDistance are passed over, but the final one is accepted however close.
            corner = path_.corners[i];
            last = i + 1 == path_.corners.size();
            if (glm::length(Flat(corner - pos)) > kArrivalDistance || last) break;
        }
    const glm::vec3 toCorner = Flat(corner - pos);
    const float stopAt = std::max(stoppingDistance, kArrivalDistance);
    // With 3 units remaining and stoppingDistance 0, stopAt is 0.05 and toGo 2.95. Zero or less
    // means arrived: no turning, and a wanted speed of 0.
    const float toGo = hasPath_ ? remaining_ - stopAt : 0.f;

    float angleLeft = 0.f;
    if (toGo > 0.f && glm::length(toCorner) > 1e-4f) {
        const float heading = HeadingOf(node().forward());
        const float turn = DeltaAngle(heading, HeadingOf(toCorner));
        // At 120 degrees per second and a dt of 0.02 a step turns at most 2.4 degrees, so a 90
        // degree turn leaves 87.6. The cosine below then cuts a speed of 3.5 to about 0.15, and
        // anything over 90 degrees left gives 0.
        const float step = std::clamp(turn, -angularSpeed * dt, angularSpeed * dt);
        node().SetRotation(glm::angleAxis(glm::radians(step), kUp) * node().rotation());
        angleLeft = turn - step;
    }
    // Brake so as to stop where the path ends, and never pass it in one step.
    float wanted = 0.f;
    if (toGo > 0.f) {
        wanted = speed * std::max(0.f, std::cos(glm::radians(angleLeft)));
        // The square root is the highest speed from which braking still stops within toGo: at
        // acceleration 8 and 0.25 units to go, 2 units per second. Earlier corners set no such
        // limit.
        if (last) wanted = std::min({wanted, std::sqrt(2.f * std::max(acceleration, 0.f) * toGo), toGo / dt});
    }
    const float change = std::max(acceleration, 0.f) * dt;
    currentSpeed_ = std::clamp(wanted, currentSpeed_ - change, currentSpeed_ + change);
    currentSpeed_ = std::max(0.f, currentSpeed_);
    velocity_ = Flat(node().forward());
    if (glm::length(velocity_) > 1e-6f) velocity_ = glm::normalize(velocity_) * currentSpeed_;
    if (body) {
        // The body keeps its own vertical velocity, so falling is left to physics.
        body->SetVelocity({velocity_.x, body->velocity().y, velocity_.z});
    } else {
        node().SetPosition(pos + velocity_ * dt);
    }
}

}   // namespace engine
