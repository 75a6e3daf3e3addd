#pragma once
// Text standing in the world, read by a viewer looking along its node's +z.
// Glyphs come from the shared font atlas (FontAtlas.h) and are drawn as
// signed-distance quads, so the text stays sharp at any size or distance.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/RenderScene.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class TextMesh3D : public Drawable<TextMesh3D> {
public:
    std::string text;   // UTF-8; '\n' breaks lines
    glm::vec4 color{1.f};
    float characterSize = 1.f;   // height of one line in node units
    TextAnchor anchor =
        TextAnchor::MiddleCenter;   // which point of the text block sits on the node; also the line alignment
    float lineSpacing = 1.f;        // multiple of the line height between baselines
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 0.f};   // alpha 0: no outline
    float outlineWidth = 0.15f;                   // fraction of the line height

    // The anchor as a fraction of the text block, x from the left, y from the top.
    static glm::vec2 AnchorPivot(TextAnchor a);
};

}   // namespace engine
