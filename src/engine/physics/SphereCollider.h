#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Scaled by the largest axis of the node's scale.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0.f};
    float radius = 0.5f;

    void SetCenter(const glm::vec3& c) {
        center = c;
        ShapeChanged();
    }
    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    glm::vec3 ShapeCenter() const override { return center; }
};

}   // namespace engine
