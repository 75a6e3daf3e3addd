/*
 * Builds the Bullet sphere: radius 0.5 under scale (1, 2, 3) gives 1.5, and the result never drops
 * below 0.0001.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsState.h"

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * s, 1e-4f));
}

}   // namespace engine
