/*
 * Gives a node the mesh filter and renderer it needs to be drawn, either on an existing node or on
 * a new child that is returned to the caller. Each call adds both components afresh, so use it
 * once per node.
 */
#include "content/Visuals.h"

#include "engine/render/MeshRenderer.h"

namespace content {

void ShowMesh(engine::Node& node, engine::MeshPtr mesh, glm::vec4 tint, bool castShadow) {
    node.AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* r = node.AddComponent<engine::MeshRenderer>();
    r->color = tint;
    r->useVertexColors = true;
    r->castShadow = castShadow;
}

engine::Node* MeshChild(engine::Node& parent, const char* name, engine::MeshPtr mesh, glm::vec4 tint, bool castShadow) {
    engine::Node* n = parent.CreateChild(name);
    ShowMesh(*n, std::move(mesh), tint, castShadow);
    return n;
}

}   // namespace content
