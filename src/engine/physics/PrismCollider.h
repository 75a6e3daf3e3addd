#pragma once
// A solid standing on a simple polygon, convex or not, for static scenery:
// an island's ground and its volume. Bodies and triggers are tested against
// the outline itself, never a triangle mesh, and a change of the node's scale
// (an island shrinking every step) changes the solid in place.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct PrismOutline;

class PrismCollider : public Collider {
public:
    PrismCollider();
    ~PrismCollider() override;

    // (x, z) points in either winding, from `bottom` up to `top` in the node's
    // frame. An outline of fewer than three points or no area collides with nothing.
    void SetOutline(const std::vector<glm::vec2>& outline, float bottom, float top);
    bool Contains(const glm::vec3& local) const;   // a point of the node's unscaled frame inside the solid

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    bool RescaleShape(btCollisionShape& shape, const glm::vec3& scale) const override;
    glm::vec3 ShapeCenter() const override { return glm::vec3(0.f); }

private:
    std::shared_ptr<const PrismOutline> outline_;
    float bottom_ = 0.f, top_ = 1.f;
};

}   // namespace engine
