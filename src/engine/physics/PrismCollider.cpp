/*
 * Keeps an outline with two heights and builds the simulation's shape from them on request. The
 * outline and its grid are made once in SetOutline and shared with each shape, so rescaling
 * touches only the shape.
 */
#include "engine/physics/PrismCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PrismShape.h"

namespace engine {

PrismCollider::PrismCollider() = default;
PrismCollider::~PrismCollider() = default;

void PrismCollider::SetOutline(const std::vector<glm::vec2>& outline, float bottom, float top) {
    outline_ = PrismOutline::Build(outline);
    bottom_ = bottom;
    top_ = top;
    ShapeChanged();
}

bool PrismCollider::Contains(const glm::vec3& local) const {
    // The temporary shape has scale one and sorts the two heights, so the order given to
    // SetOutline does not matter.
    return outline_ && PrismShape(outline_, bottom_, top_).Inside(ToBt(local));
}

std::unique_ptr<btCollisionShape> PrismCollider::BuildShape(const glm::vec3& scale) const {
    if (!outline_) return std::make_unique<btEmptyShape>();
    auto shape = std::make_unique<PrismShape>(outline_, bottom_, top_);
    shape->setLocalScaling(ToBt(scale));
    return shape;
}

bool PrismCollider::RescaleShape(btCollisionShape& shape, const glm::vec3& scale) const {
    if (IsPrism(&shape)) shape.setLocalScaling(ToBt(scale));
    return true;   // an empty shape stays empty at any scale
}

}   // namespace engine
