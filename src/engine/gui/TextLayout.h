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

// What one Text's lines were laid out from, and the lines.
class TextLayoutCache {
public:
    const std::vector<TextLine>& Get(const Text& text, const Font& font, float pixelScale, float maxWidth);

private:
    bool valid_ = false;
    std::string text_;
    int fontSize_ = 0;
    glm::vec4 color_{0.f};
    bool richText_ = false;
    float lineSpacing_ = 0.f, pixelScale_ = 0.f, maxWidth_ = 0.f;
    const Font* font_ = nullptr;
    unsigned fontVersion_ = 0;
    std::vector<TextLine> lines_;
};

}  // namespace engine
