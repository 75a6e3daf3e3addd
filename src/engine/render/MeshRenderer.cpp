/*
 * Fetches the filter afresh on each call, so nothing here caches it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Node.h"

namespace engine {

MeshPtr MeshRenderer::mesh() const {
    const MeshFilter* f = node().GetComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

}   // namespace engine
