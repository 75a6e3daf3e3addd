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

}  // namespace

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

const std::vector<TextLine>& TextLayoutCache::Get(const Text& t, const Font& font, float pixelScale, float maxWidth) {
    const bool same = valid_ && text_ == t.text && fontSize_ == t.fontSize && color_ == t.color && richText_ == t.richText &&
                      lineSpacing_ == t.lineSpacing && pixelScale_ == pixelScale && maxWidth_ == maxWidth && font_ == &font &&
                      fontVersion_ == font.version();
    if (same) return lines_;
    lines_ = LayoutText(font, t.Runs(), pixelScale, maxWidth, t.lineSpacing);
    valid_ = true;
    text_ = t.text;
    fontSize_ = t.fontSize;
    color_ = t.color;
    richText_ = t.richText;
    lineSpacing_ = t.lineSpacing;
    pixelScale_ = pixelScale;
    maxWidth_ = maxWidth;
    font_ = &font;
    fontVersion_ = font.version();
    return lines_;
}

const std::vector<TextLine>& Text::Lines(const Font& font, float pixelScale, float maxWidth) const {
    if (!layout_) layout_ = std::make_unique<TextLayoutCache>();
    return layout_->Get(*this, font, pixelScale, maxWidth);
}

}  // namespace engine
