#pragma once
// Lines of a text laid out in pixels: rich-text runs cut at spaces and between
// CJK characters, wrapped at a width. Measuring uses the baked font, so the
// canvas draws exactly what was measured.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/Text.h"

namespace engine {

class Font;

struct TextPiece {
    std::string text;
    float pixelSize = 14.f;
    glm::vec4 color{1.f};
    float width = 0.f;
    bool bold = false;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0.f;
    float height = 0.f;
};

// pixelScale turns canvas units into pixels; maxWidth <= 0 means no wrap.
std::vector<TextLine> LayoutText(const Font& font, const std::vector<TextRun>& runs, float pixelScale, float maxWidth,
                                 float lineSpacing = 1.f);

}  // namespace engine
