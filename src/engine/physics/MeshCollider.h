#pragma once
// A triangle mesh for static scenery (an island): it collides with the
// primitive colliders of bodies, not with another mesh.
#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    MeshPtr mesh;   // nullptr: the node's MeshFilter mesh

    void SetMesh(MeshPtr m) {
        mesh = std::move(m);
        ShapeChanged();
    }

    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    glm::vec3 ShapeCenter() const override { return glm::vec3(0.f); }

private:
    // The tree over the triangles is built once per mesh; a scale change only
    // wraps it anew.
    mutable MeshPtr builtFrom_;
    mutable std::vector<std::uint32_t> indices_;   // the mesh's, less triangles with broken indices
    mutable std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    mutable std::unique_ptr<btTriangleInfoMap> edges_;   // which edges are seams inside a flat or convex surface
    mutable std::shared_ptr<btBvhTriangleMeshShape> tree_;
};

}   // namespace engine
