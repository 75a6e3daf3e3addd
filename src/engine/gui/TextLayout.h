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

// The runs on lines no wider than `width` pixels: the whole text shrunk in
// proportion, its base size (`fontSize`, in canvas units) down to at most
// `minFontSize`; lines still too wide there are cut and end in an ellipsis.
// Lines that fit at full size come back as LayoutText lays them out.
std::vector<TextLine> FitText(const Font& font, const std::vector<TextRun>& runs, float pixelScale, float width,
                              float fontSize, float minFontSize, float lineSpacing = 1.f);

// What one Text's lines were laid out from, and the lines.
class TextLayoutCache {
public:
    const std::vector<TextLine>& Get(const Text& text, const Font& font, float pixelScale, float width);

private:
    // Everything but the text itself: small, so it is compared by value each
    // frame; the text is compared in place, never copied unless it changed.
    struct Look {
        int fontSize = 0;
        glm::vec4 color{0.f};
        bool richText = false, wrap = false, bestFit = false;
        int minFontSize = 0;
        float lineSpacing = 0.f, pixelScale = 0.f, width = 0.f;
        const Font* font = nullptr;
        unsigned fontVersion = 0;
        bool operator==(const Look&) const = default;
    };
    bool valid_ = false;
    std::string text_;
    Look look_;
    std::vector<TextLine> lines_;
};

}   // namespace engine
