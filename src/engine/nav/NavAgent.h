#pragma once
// Drives its node along a path on the world's navigation mesh. Each fixed
// step it replans from where the node is (straight when a ray along the mesh
// reaches the destination, else a path search), turns the node towards the
// next corner at most angularSpeed, speeds up or brakes at most acceleration,
// and sets the velocity of the node's RigidBody (or moves the node when it
// has none). Speed drops with the angle still to turn, so a car turns on the
// spot rather than circling a destination behind it. A disabled agent leaves
// the body to physics. No polygon is remembered between steps, so a new mesh
// swapped in is picked up at the next step.
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavAgent : public Behaviour {
public:
    float speed = 3.5f;             // units per second
    float acceleration = 8.f;       // units per second²
    float angularSpeed = 120.f;     // degrees per second
    float stoppingDistance = 0.f;   // comes to rest this far (at least kArrivalDistance) before the destination
    int areaMask = kAllAreas;

    static constexpr float kArrivalDistance = 0.05f;

    bool SetDestination(const glm::vec3& target);   // plans at once; false when no path can be found
    const glm::vec3& destination() const { return destination_; }
    float remainingDistance() const { return remaining_; }   // along the path; +∞ until a path exists
    NavPathStatus pathStatus() const { return path_.status; }
    bool hasPath() const { return hasPath_; }
    const NavPath& path() const { return path_; }
    bool isOnNavMesh() const { return onMesh_; }       // the node was within reach of the mesh at the last plan
    bool Warp(const glm::vec3& position);              // moves the node there at rest; false when off the mesh
    glm::vec3 velocity() const { return velocity_; }   // what the agent asked for at the last step

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    bool Plan();
    void Steer(float dt);

    glm::vec3 destination_{0.f};
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool onMesh_ = false;
    NavPath path_;
    float remaining_ = std::numeric_limits<float>::infinity();
    float currentSpeed_ = 0.f;
    glm::vec3 velocity_{0.f};
    double plannedAt_ = -1.0;   // fixed time of the last plan
};

}   // namespace engine
