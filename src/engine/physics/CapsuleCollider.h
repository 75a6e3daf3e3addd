#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// height is the whole length along `direction`, caps included (never less
// than the diameter); the radius scales with the larger of the other two
// axes of the node's scale, the height with the direction's axis.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;   // 0 x, 1 y, 2 z

    void SetCenter(const glm::vec3& c) {
        center = c;
        ShapeChanged();
    }
    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }
    void SetHeight(float h) {
        height = h;
        ShapeChanged();
    }
    void SetDirection(int d) {
        direction = d;
        ShapeChanged();
    }

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    glm::vec3 ShapeCenter() const override { return center; }
};

}   // namespace engine
