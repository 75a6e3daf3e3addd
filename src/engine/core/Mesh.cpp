/*
 * Computes the axis-aligned box around a mesh's positions; indices are not consulted, so vertices
 * outside any triangle count too.
 */
#include "engine/core/Mesh.h"

namespace engine {

void Mesh::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (positions.empty()) {
        min = max = glm::vec3(0.f);
        return;
    }
    min = max = positions.front();
    for (const glm::vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

}   // namespace engine
