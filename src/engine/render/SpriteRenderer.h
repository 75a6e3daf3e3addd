#pragma once
// A textured quad in the world: the sprite's picture tinted by a colour. It
// either turns to face the camera (name plates, markers) or lies in its
// node's x-y plane, read by a viewer looking along the node's +z.
#include <glm/glm.hpp>

#include "engine/core/Resources.h"
#include "engine/render/RenderScene.h"

namespace engine {

class SpriteRenderer : public Drawable<SpriteRenderer> {
public:
    enum class Facing { Camera, Node };

    SpritePtr sprite;   // nullptr: a plain quad of the colour
    glm::vec4 color{1.f};
    glm::vec2 size{1.f, 1.f};     // world units before the node's scale
    bool preserveAspect = true;   // width follows the sprite's proportions, size.y is the height
    Facing facing = Facing::Node;
    bool depthTest = true;   // false: drawn over the scene (markers that must stay visible)

    glm::vec2 worldSize() const;   // the quad's size in node units after preserveAspect
};

}   // namespace engine
