#pragma once
// The one place that turns a mesh into something visible on a node, so every
// template draws the same way.
#include <glm/glm.hpp>

#include "engine/core/Mesh.h"
#include "engine/core/Node.h"

namespace content {

// Puts the mesh on the node; vertex colours are multiplied by tint.
void ShowMesh(engine::Node& node, engine::MeshPtr mesh, glm::vec4 tint = glm::vec4(1.f), bool castShadow = true);
engine::Node* MeshChild(engine::Node& parent, const char* name, engine::MeshPtr mesh, glm::vec4 tint = glm::vec4(1.f),
                        bool castShadow = true);

}   // namespace content
