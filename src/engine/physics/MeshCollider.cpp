#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) const {
    MeshPtr m = mesh;
    if (!m)
        if (auto* filter = node().GetComponent<MeshFilter>()) m = filter->mesh;
    if (!m || m->triangleCount() == 0 || m->positions.empty()) return std::make_unique<btEmptyShape>();
    if (m != builtFrom_) {
        tree_.reset();
        triangles_ = std::make_unique<btTriangleIndexVertexArray>(
            int(m->triangleCount()), reinterpret_cast<int*>(const_cast<std::uint32_t*>(m->indices.data())),
            int(3 * sizeof(std::uint32_t)), int(m->positions.size()),
            reinterpret_cast<btScalar*>(const_cast<glm::vec3*>(m->positions.data())), int(sizeof(glm::vec3)));
        tree_ = std::make_shared<btBvhTriangleMeshShape>(triangles_.get(), true);
        builtFrom_ = m;
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), ToBt(scale));
}

}  // namespace engine
