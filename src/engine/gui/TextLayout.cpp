#include "engine/gui/TextLayout.h"

#include <algorithm>

#include "engine/gui/Font.h"
#include "engine/gui/InputField.h"

namespace engine {

namespace {

bool IsWide(char32_t c) { return c >= 0x2E80; }   // CJK and beyond: a line may break before any of them

// Cuts a run into tokens that a line break may fall between; '\n' is its own token.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char32_t c : DecodeUtf8(text)) {
        std::string ch = EncodeUtf8({c});
        if (c == '\n' || IsWide(c)) {
            if (!cur.empty()) out.push_back(cur);
            out.push_back(ch);
            cur.clear();
        } else if (c == ' ') {
            cur += ch;
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

float Widest(const std::vector<TextLine>& lines) {
    float w = 0.f;
    for (const TextLine& l : lines) w = std::max(w, l.width);
    return w;
}

bool Fits(float w, float width) { return w <= width + 0.5f; }   // the same slack as wrapping

void PopCodePoint(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// Cuts the line's end, a character at a time, until it fits with the mark
// after it; spaces before the mark go too ("Bartholomew…", not "Bartholomew …").
void Ellipsize(const Font& font, TextLine& line, float width) {
    if (line.pieces.empty()) return;
    const std::string mark = font.Has(U'\u2026') ? "\u2026" : "...";
    TextPiece look = line.pieces.front();
    while (!line.pieces.empty()) {
        TextPiece& last = line.pieces.back();
        if (Fits(line.width + font.Measure(mark, last.pixelSize).x, width)) break;
        line.width -= last.width;
        PopCodePoint(last.text);
        while (!last.text.empty() && last.text.back() == ' ') last.text.pop_back();
        if (last.text.empty()) {
            line.pieces.pop_back();
            continue;
        }
        last.width = font.Measure(last.text, last.pixelSize).x;
        line.width += last.width;
    }
    if (line.pieces.empty()) {   // not even one character fits: the mark alone
        look.text.clear();
        look.width = 0.f;
        line.pieces.push_back(look);
    }
    TextPiece& last = line.pieces.back();
    line.width -= last.width;
    last.text += mark;
    last.width = font.Measure(last.text, last.pixelSize).x;
    line.width += last.width;
}

}   // namespace

std::vector<TextLine> LayoutText(const Font& font, const std::vector<TextRun>& runs, float pixelScale, float maxWidth,
                                 float lineSpacing) {
    std::vector<TextLine> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    for (const TextRun& run : runs) {
        float px = run.fontSize * pixelScale;
        for (const std::string& tok : Tokens(run.text)) {
            TextLine* line = &lines.back();
            line->height = std::max(line->height, px * lineSpacing);
            if (tok == "\n") {
                newLine();
                lines.back().height = px * lineSpacing;
                continue;
            }
            float w = font.Measure(tok, px).x;
            if (maxWidth > 0.f && !line->pieces.empty() && line->width + w > maxWidth + 0.5f) {
                newLine();
                line = &lines.back();
                line->height = px * lineSpacing;
            }
            // Same look as the last piece: extend it, so drawing issues fewer calls.
            const TextPiece* last = line->pieces.empty() ? nullptr : &line->pieces.back();
            if (last && last->pixelSize == px && last->color == run.color && last->bold == run.bold) {
                line->pieces.back().text += tok;
                line->pieces.back().width += w;
            } else {
                line->pieces.push_back({tok, px, run.color, w, run.bold});
            }
            line->width += w;
        }
    }
    // Trailing spaces do not count for alignment.
    for (TextLine& l : lines)
        if (!l.pieces.empty()) {
            TextPiece& last = l.pieces.back();
            size_t keep = last.text.find_last_not_of(' ');
            if (keep != std::string::npos && keep + 1 < last.text.size()) {
                std::string trimmed = last.text.substr(0, keep + 1);
                float w = font.Measure(trimmed, last.pixelSize).x;
                l.width -= last.width - w;
                last.width = w;
                last.text = trimmed;
            }
        }
    return lines;
}

std::vector<TextLine> FitText(const Font& font, const std::vector<TextRun>& runs, float pixelScale, float width,
                              float fontSize, float minFontSize, float lineSpacing) {
    std::vector<TextLine> lines = LayoutText(font, runs, pixelScale, 0.f, lineSpacing);
    float widest = Widest(lines);
    if (width <= 0.f || fontSize <= 0.f || Fits(widest, width)) return lines;
    const float smallest = std::clamp(minFontSize, 1.f, fontSize);
    std::vector<TextRun> scaled = runs;
    // Widths follow the size but for the glyphs' rounding: start where the
    // text should just fit and step down while it does not.
    float size = std::clamp(std::floor(fontSize * width / widest), smallest, fontSize);
    for (;;) {
        for (size_t i = 0; i < runs.size(); ++i) scaled[i].fontSize = runs[i].fontSize * size / fontSize;
        lines = LayoutText(font, scaled, pixelScale, 0.f, lineSpacing);
        widest = Widest(lines);
        if (Fits(widest, width) || size <= smallest) break;
        size = std::max(smallest, size - 1.f);
    }
    for (TextLine& l : lines)
        if (!Fits(l.width, width)) Ellipsize(font, l, width);
    return lines;
}

const std::vector<TextLine>& TextLayoutCache::Get(const Text& t, const Font& font, float pixelScale, float width) {
    // A text that neither wraps nor fits does not care how wide its rectangle is.
    const float used = t.wrap || t.bestFit ? width : 0.f;
    const Look look{t.fontSize,    t.color,    t.richText, t.wrap, t.bestFit,     t.minFontSize,
                    t.lineSpacing, pixelScale, used,       &font,  font.version()};
    if (valid_ && look == look_ && text_ == t.text) return lines_;
    lines_ = t.bestFit
                 ? FitText(font, t.Runs(), pixelScale, used, float(t.fontSize), float(t.minFontSize), t.lineSpacing)
                 : LayoutText(font, t.Runs(), pixelScale, used, t.lineSpacing);
    valid_ = true;
    text_ = t.text;
    look_ = look;
    return lines_;
}

const std::vector<TextLine>& Text::Lines(const Font& font, float pixelScale, float width) const {
    if (!layout_) layout_ = std::make_unique<TextLayoutCache>();
    return layout_->Get(*this, font, pixelScale, width);
}

}   // namespace engine
