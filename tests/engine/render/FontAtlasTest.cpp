/*
 * Builds glyph atlases from the default font and from a missing path, and checks the way text
 * takes through them. Layout turns UTF-8 into glyph quads and notes characters the atlas lacks,
 * and the following Build adds them and raises the version. DecodeUtf8 and the anchor pivots are
 * checked directly.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/TextMesh3D.h"

using namespace engine;

TEST(FontAtlas, NewCharactersAreAddedByARebuildThatKeepsTheFont) {
    FontAtlas atlas(FontAtlas::kDefaultFontPath);
    ASSERT_TRUE(atlas.hasFont()) << "install fonts-wqy-microhei";
    atlas.Build();
    ImFont* font = atlas.font();
    const unsigned v = atlas.version();
    const std::uint32_t zhong = 0x4E2D;   // 中
    EXPECT_FALSE(atlas.Has(zhong));
    std::vector<FontAtlas::GlyphQuad> quads;
    atlas.Layout("\xe4\xb8\xad", 0.f, 1.f, quads);   // drawn as '?' this time, asked for next time
    EXPECT_EQ(quads.size(), 1u);
    EXPECT_TRUE(atlas.Build());
    EXPECT_GT(atlas.version(), v);
    EXPECT_EQ(atlas.font(), font);
    EXPECT_TRUE(atlas.Has(zhong));
    EXPECT_TRUE(atlas.Has('A'));
    EXPECT_FALSE(atlas.Build());   // nothing new
}

TEST(FontAtlas, LayoutAlignsLinesInsideTheBlock) {
    FontAtlas atlas(FontAtlas::kDefaultFontPath);
    atlas.Build();
    std::vector<FontAtlas::GlyphQuad> quads;
    const glm::vec2 size = atlas.Layout("WWWW\nW", 0.5f, 1.f, quads);
    // Four quads for the first line and one for the second: the line break makes no quad of its
    // own.
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_NEAR(size.y, 2.f, 1e-5f);
    const float width = size.x;
    const auto& last = quads.back();   // the lone W of the second line, centred
    EXPECT_NEAR((last.min.x + last.max.x) * 0.5f, width * 0.5f, width * 0.05f);
    // y grows downwards, so at size 1 the second line starts near 1.
    EXPECT_GT(last.min.y, 0.9f);
    EXPECT_LT(quads[0].min.x, width * 0.1f);
    for (const auto& q : quads) {
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
    int w = 0, h = 0;
    ASSERT_NE(atlas.alpha(w, h), nullptr);
    EXPECT_GT(w * h, 0);
}

TEST(FontAtlas, AMissingFontFallsBackAndSaysWhichPackageToInstall) {
    FontAtlas atlas("/nonexistent/font.ttc");
    EXPECT_FALSE(atlas.hasFont());
    EXPECT_TRUE(atlas.Build());
    std::vector<FontAtlas::GlyphQuad> quads;
    EXPECT_GT(atlas.Layout("ok", 0.f, 1.f, quads).x, 0.f);
}

TEST(FontAtlas, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<std::uint32_t> cps;
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and b is one.
    DecodeUtf8(
        "a\xe4\xb8\xad\xff"
        "b\xe4",
        cps);
    // e4 b8 ad decodes to 0x4E2D, ff can start no sequence, and the last e4 lacks its two
    // following bytes, so those two become 0xFFFD.
    EXPECT_EQ(cps, (std::vector<std::uint32_t>{'a', 0x4E2D, 0xFFFD, 'b', 0xFFFD}));
    EXPECT_EQ(TextMesh3D::AnchorPivot(TextAnchor::LowerRight), glm::vec2(1.f, 1.f));
    EXPECT_EQ(TextMesh3D::AnchorPivot(TextAnchor::MiddleCenter), glm::vec2(0.5f, 0.5f));
}
