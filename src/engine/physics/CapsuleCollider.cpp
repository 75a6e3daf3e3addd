/*
 * Builds a Bullet capsule along the chosen axis, sized by the node's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsState.h"

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet's height leaves out the caps: radius 0.5 and height 2 at scale 1 give 2 - 2 * 0.5 =
    // 1. A height below the diameter gives 0, a sphere.
    const float straight = std::max(std::abs(height) * scale[axis] - 2.f * r, 0.f);   // between the caps
    switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
    default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

}   // namespace engine
