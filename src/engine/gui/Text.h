#pragma once
// A text in the element's rectangle: font size in canvas units, colour,
// alignment inside the rectangle, word wrap at the rectangle's width, and
// rich-text tags for size, colour and bold (<size=30>…</size>,
// <color=#ff0000>…</color>, <b>…</b>) when richText is set. With bestFit a
// text too wide for its rectangle is drawn on one line at a smaller size,
// no smaller than minFontSize; what still does not fit there ends in "…".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/Graphic.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class Font;
struct TextLine;
class TextLayoutCache;

// One stretch of text with the same look, after the tags are read.
struct TextRun {
    std::string text;
    float fontSize = 14.f;
    glm::vec4 color{1.f};
    bool bold = false;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;   // break lines at the rectangle's width
    float lineSpacing = 1.f;
    bool bestFit = false;   // shrink to the rectangle's width instead of wrapping or running over
    int minFontSize = 10;   // the smallest size bestFit goes down to

    Text();   // labels let presses through to their control
    ~Text() override;

    void SetText(std::string t) { text = std::move(t); }
    std::vector<TextRun> Runs() const;   // the text cut at its tags; plain text is one run

    // Splits rich text into runs. Unknown or broken tags are kept as text, so
    // a player's name with "<" in it shows as typed.
    static std::vector<TextRun> ParseRichText(const std::string& text, float fontSize, const glm::vec4& color);

    // The lines as painted in a rectangle `width` pixels wide (wrapped or
    // fitted as the text asks), laid out again only when the text, its look,
    // the scale, the width or the font's atlas changed: a screen that stands
    // still paints without allocating.
    const std::vector<TextLine>& Lines(const Font& font, float pixelScale, float width) const;

private:
    mutable std::unique_ptr<TextLayoutCache> layout_;
};

}   // namespace engine
