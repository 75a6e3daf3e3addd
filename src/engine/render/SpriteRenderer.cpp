/*
 * Sizes a sprite's quad: a 200 x 100 picture at height 1 is 2 wide.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

glm::vec2 SpriteRenderer::worldSize() const {
    if (!preserveAspect || !sprite || sprite->height <= 0) return size;
    return {size.y * float(sprite->width) / float(sprite->height), size.y};
}

}   // namespace engine
