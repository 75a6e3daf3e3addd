/*
 * Splits a text into runs that each have one size, colour and weight. The parser walks the string
 * once, gathering characters, and keeps a stack of styles whose top applies to what is being
 * gathered. A recognised tag closes the current run and changes the stack; one that fails to parse
 * stays in the text as ordinary characters.
 */
#include "engine/gui/Text.h"

#include "engine/core/Decimal.h"
#include "engine/gui/TextLayout.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

struct Style {
    float size;
    glm::vec4 color;
    bool bold;
};

// Takes #RRGGBB or #RRGGBBAA; without the last pair alpha stays 255, so #FF0000 gives (1, 0, 0,
// 1). On failure out is left untouched.
bool ParseHexColor(std::string_view s, glm::vec4& out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        auto r = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v[i], 16);
        if (r.ec != std::errc() || r.ptr != s.data() + 3 + i * 2) return false;
    }
    out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.f;
    return true;
}

// Reads one tag at text[pos] ('<'); on success moves the style stack and
// returns the position after '>'.
size_t ReadTag(const std::string& text, size_t pos, std::vector<Style>& stack) {
    size_t end = text.find('>', pos);
    if (end == std::string::npos) return 0;
    std::string_view tag(text.data() + pos + 1, end - pos - 1);
    Style top = stack.back();
    if (tag == "/size" || tag == "/color" || tag == "/b") {
        // A closing tag drops the newest style, whichever tag pushed it. The base style must
        // remain, because the parser reads stack.back() for every run.
        if (stack.size() < 2) return 0;
        stack.pop_back();
        return end + 1;
    }
    if (tag == "b") {
        top.bold = true;
    } else if (tag.substr(0, 5) == "size=") {
        std::string_view num = tag.substr(5);
        float v = 0.f;
        auto r = ReadDecimal(num, v);
        // "nan" and "inf" read as numbers too; neither is a size, so the tag stays text
        if (r.ec != std::errc() || r.ptr != num.data() + num.size() || !std::isfinite(v) || v <= 0.f) return 0;
        top.size = v;
    } else if (tag.substr(0, 6) == "color=") {
        if (!ParseHexColor(tag.substr(6), top.color)) return 0;
    } else {
        return 0;
    }
    stack.push_back(top);
    return end + 1;
}

}   // namespace

std::vector<TextRun> Text::ParseRichText(const std::string& text, float fontSize, const glm::vec4& color) {
    std::vector<TextRun> runs;
    std::vector<Style> stack{{fontSize, color, false}};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({current, stack.back().size, stack.back().color, stack.back().bold});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::vector<Style> trial = stack;
            if (size_t next = ReadTag(text, i, trial)) {
                // Flushed before the stack is replaced, so the characters gathered so far keep the
                // style they were read under.
                flush();
                stack = std::move(trial);
                i = next;
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

// A Graphic starts as a raycast target; turned off here, a text lets presses through to what lies
// beneath.
Text::Text() { raycastTarget = false; }

Text::~Text() = default;

std::vector<TextRun> Text::Runs() const {
    if (!richText)
        return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, float(fontSize), color, false}};
    return ParseRichText(text, float(fontSize), color);
}

}   // namespace engine
