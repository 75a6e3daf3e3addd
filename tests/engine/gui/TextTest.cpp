/*
 * Checks how rich text is cut into styled runs and how long text is fitted to a width. The first
 * two tests call the parser alone and need no font. The last one lays text out with the default
 * font, which has to be loaded and built before lines are asked for, and reads sizes and text back
 * from the pieces of each line.
 */
#include <gtest/gtest.h>

#include "engine/gui/Font.h"
#include "engine/gui/Text.h"
#include "engine/gui/TextLayout.h"

using namespace engine;

TEST(RichText, SizeAndColourTagsCutTheTextIntoRuns) {
    auto runs = Text::ParseRichText("<size=30>Error</size> at <color=#ff000080>line</color>", 14.f, glm::vec4(1.f));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Error");
    EXPECT_EQ(runs[0].fontSize, 30.f);
    EXPECT_EQ(runs[1].text, " at ");
    EXPECT_EQ(runs[1].fontSize, 14.f);
    // The colour is read as red, green, blue, alpha: hexadecimal 80 is 128, so alpha is 128 / 255,
    // about 0.5.
    EXPECT_EQ(runs[2].color, glm::vec4(1.f, 0.f, 0.f, 128.f / 255.f));
}

TEST(RichText, BrokenOrUnknownTagsStayText) {
    // Standard float parsing accepts nan, inf and -1, so a size that parses is not yet a valid
    // one.
    for (const char* s : {"a<b", "<size=x>a", "<size=>a", "<size=nan>a", "<size=inf>a", "<size=-1>a", "</size>a",
                          "<u>a</u>", "x > y < z"}) {
        auto runs = Text::ParseRichText(s, 14.f, glm::vec4(1.f));
        std::string joined;
        // Comparing the joined text leaves the parser free to split it into several runs, as long
        // as no character is lost.
        for (auto& r : runs) joined += r.text;
        EXPECT_EQ(joined, s) << s;
    }
}

namespace {

// Joins pieces without marking line ends, so a caller that cares about wrapping has to check the
// line count first.
std::string Shown(const std::vector<TextLine>& lines) {
    std::string s;
    for (const TextLine& l : lines)
        for (const TextPiece& p : l.pieces) s += p.text;
    return s;
}

}   // namespace

// A name in a score row: as it is when it fits, smaller when it does not, and
// cut with "…" only below the smallest size.
TEST(TextFit, ALongTextShrinksToItsRectangleAndIsCutOnlyBelowTheSmallestSize) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.loaded()) << font.error();
    font.Build();
    const float width = 226.f;
    struct Case {
        const char* text;
        bool shrinks;
        bool cut;
    } cases[] = {
        {"10.Bo", false, false},
        {"10.Bartholomew Wood", true, false},
        {"1.WWWWWWWWWWWWWWWW", true, true},
    };
    for (const Case& c : cases) {
        Text t;
        t.text = c.text;
        t.fontSize = 30;
        t.bestFit = true;
        t.minFontSize = 18;
        const auto& lines = t.Lines(font, 1.f, width);
        ASSERT_EQ(lines.size(), 1u) << c.text;
        ASSERT_FALSE(lines[0].pieces.empty()) << c.text;
        const float size = lines[0].pieces[0].pixelSize;
        EXPECT_LE(lines[0].width, width + 0.5f) << c.text;
        EXPECT_GE(size, 18.f) << c.text;
        EXPECT_EQ(size < 30.f, c.shrinks) << c.text << " at " << size;
        const std::string shown = Shown(lines);
        if (c.cut) {
            EXPECT_EQ(size, 18.f) << c.text;
            ASSERT_TRUE(shown.ends_with("\u2026")) << shown;
            // The ellipsis takes three bytes in UTF-8. What is left must be longer than the two
            // bytes of "1.", so some of the name survives.
            const std::string kept = shown.substr(0, shown.size() - 3);
            EXPECT_TRUE(kept.size() > 2 && std::string(c.text).starts_with(kept)) << shown;
        } else {
            EXPECT_EQ(shown, c.text);
        }
        // A wider rectangle gives the text its size back.
        EXPECT_EQ(t.Lines(font, 1.f, 2000.f)[0].pieces[0].pixelSize, 30.f) << c.text;
    }

    // Rich text shrinks as a whole: its sizes keep their proportion.
    Text rich;
    rich.text = "<size=40>1.</size>Bartholomew Wood";
    rich.fontSize = 30;
    rich.bestFit = true;
    const auto& lines = rich.Lines(font, 1.f, width);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    EXPECT_LT(lines[0].pieces[1].pixelSize, 30.f);
    // Both sizes shrink by one factor: if the untagged piece ended at 24, the tagged one would
    // have to be 32.
    EXPECT_NEAR(lines[0].pieces[0].pixelSize / lines[0].pieces[1].pixelSize, 40.f / 30.f, 0.01f);
    EXPECT_EQ(Shown(lines), "1.Bartholomew Wood");
}
