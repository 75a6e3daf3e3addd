#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsState.h"

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin lies inside the box; a thin box needs a thinner one.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}   // namespace engine
