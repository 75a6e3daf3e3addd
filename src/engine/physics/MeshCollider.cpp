/*
 * Builds a triangle mesh shape for Bullet in two layers: a tree over the unscaled triangles,
 * cached between calls, and a light scaled wrapper made for each call. The tree reads indices_ and
 * the mesh's positions in place, so both must outlive it; builtFrom_ keeps the mesh alive.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>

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
    // The cache goes by pointer, so editing the same mesh in place does not rebuild the tree.
    if (m != builtFrom_) {
        // Released before the indices it points into are cleared.
        tree_.reset();
        indices_.clear();
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
            const std::uint32_t a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
            if (std::max({a, b, c}) >= m->positions.size())
                continue;   // a broken index loses one triangle, not the mesh
            indices_.insert(indices_.end(), {a, b, c});
        }
        if (indices_.empty()) return std::make_unique<btEmptyShape>();
        triangles_ = std::make_unique<btTriangleIndexVertexArray>(
            int(indices_.size() / 3), reinterpret_cast<int*>(indices_.data()), int(3 * sizeof(std::uint32_t)),
            int(m->positions.size()), reinterpret_cast<btScalar*>(const_cast<glm::vec3*>(m->positions.data())),
            int(sizeof(glm::vec3)));
        tree_ = std::make_shared<btBvhTriangleMeshShape>(triangles_.get(), true);
        edges_ = std::make_unique<btTriangleInfoMap>();
        // Records the angles between neighbouring triangles, which the physics world's contact
        // callback needs to correct normals at seams. The tree keeps only a pointer to edges_.
        btGenerateInternalEdgeInfo(tree_.get(), edges_.get());
        builtFrom_ = m;
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), ToBt(scale));
}

}   // namespace engine
