#pragma once
// Triangle geometry on the CPU, shared by drawing, mesh colliders and the
// navigation-mesh build, and the component that puts a mesh on a node.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

struct Mesh {
    std::vector<glm::vec3> positions;     // in the node's local space
    std::vector<glm::vec3> normals;       // one per position, or empty (flat shading from faces)
    std::vector<glm::vec4> colors;        // one per position, or empty (the material colour alone)
    std::vector<std::uint32_t> indices;   // triangles, counter-clockwise seen from outside

    size_t triangleCount() const { return indices.size() / 3; }
    void Bounds(glm::vec3& min, glm::vec3& max) const;   // zero box when empty
};
using MeshPtr = std::shared_ptr<const Mesh>;

// The mesh of a node: what a renderer draws, a mesh collider collides with and
// the navigation build walks on.
class MeshFilter : public Behaviour {
public:
    MeshPtr mesh;
};

}   // namespace engine
