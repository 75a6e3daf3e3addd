/*
 * Describes a box by centre and edge lengths in node space; the setters also report the change so
 * the shape is rebuilt, which writing the fields directly does not.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.f};   // node space
    glm::vec3 size{1.f};     // full edge lengths, node space

    void SetCenter(const glm::vec3& c) {
        center = c;
        ShapeChanged();
    }
    void SetSize(const glm::vec3& s) {
        size = s;
        ShapeChanged();
    }

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    glm::vec3 ShapeCenter() const override { return center; }
};

}   // namespace engine
