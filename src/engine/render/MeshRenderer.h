#pragma once
// Draws its node's MeshFilter mesh with one flat colour, optionally multiplied
// by the mesh's vertex colours. A colour with alpha below one is drawn in the
// transparent pass, sorted by depth.
#include <glm/glm.hpp>

#include "engine/core/Mesh.h"
#include "engine/render/RenderScene.h"

namespace engine {

class MeshRenderer : public Drawable<MeshRenderer> {
public:
    glm::vec4 color{1.f};
    bool useVertexColors = false;   // multiply by the mesh's colours (white where it has none)
    bool castShadow = true;
    bool receiveShadow = true;
    bool lit = true;   // false: the colour as it is (sky domes, markers)

    MeshPtr mesh() const;   // the MeshFilter's mesh on this node, or nullptr
    bool transparent() const { return color.a < 0.999f; }
};

}   // namespace engine
