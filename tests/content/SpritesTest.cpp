/*
 * Checks the generated pictures by reading their pixels. The flag and badge tests take their
 * expectations from the game's own data tables, so a new driver country or level grade without a
 * matching sprite fails here. Whole pixel buffers or alpha masks are put into sets to prove that
 * no two pictures are alike, while single probes compare colours at chosen spots. The last test
 * works without the registered content and compares the canvas's shape routines with a plain
 * sample-by-sample test of the same outlines.
 */
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/Sprites.h"
#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "engine/core/Resources.h"

namespace {

// Goes through a set, so the codes come out ascending and without repeats however many drivers
// share a country. FlagCodes is compared with this list element by element and must keep the same
// order.
std::vector<int> DriverCodes() {
    CarInfoItem::LoadJson();
    std::set<int> codes;
    for (auto& item : *CarInfoItem::items) codes.insert(item->Country);
    return {codes.begin(), codes.end()};
}

// Fractions run from the first pixel at 0 to the last at 1, and adding 0.5 rounds to the nearest.
// In a picture 90 wide, 0.5 gives 0.5 * 89 + 0.5 = 45. Values outside 0 to 1 would index outside
// the buffer.
engine::Rgba Pixel(const engine::Sprite& s, float fx, float fy) {
    int x = int(fx * (s.width - 1) + 0.5f), y = int(fy * (s.height - 1) + 0.5f);
    const std::uint8_t* p = &s.Pixels()[(size_t(y) * s.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Each channel may be off by at most 11, but alpha must be exactly 255, so a half-transparent edge
// pixel never matches.
bool Near(engine::Rgba a, std::uint32_t rgb) {
    engine::Rgba b = engine::Hex(rgb);
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12 && a.a == 255;
}

class Sprites : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing has to come before registering, or it would throw away what was just
        // registered.
        engine::Resources::Clear();
        content::RegisterAll();
    }
    void TearDown() override { engine::Resources::Clear(); }
};

TEST_F(Sprites, EveryDriverCountryHasAnOpaqueFlagOfItsOwn) {
    const std::vector<int> codes = DriverCodes();
    EXPECT_EQ(content::FlagCodes(), codes);
    std::set<std::vector<std::uint8_t>> seen;
    for (int code : codes) {
        SCOPED_TRACE(code);
        auto s = engine::Resources::LoadSprite("UI/Guoqi/" + std::to_string(code));
        ASSERT_NE(s, nullptr);
        // Holds only for a width to height ratio of exactly 3 to 2, without any rounding.
        ASSERT_EQ(s->width * 2, s->height * 3);
        const std::vector<std::uint8_t>& px = s->Pixels();
        ASSERT_EQ(px.size(), size_t(s->width * s->height * 4));
        for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 255) << "hole at pixel " << i / 4;
        // The whole buffer is the key, so insertion fails only when an earlier flag has exactly
        // the same bytes.
        EXPECT_TRUE(seen.insert(px).second) << "drawn like another flag";
    }
    EXPECT_EQ(engine::Resources::LoadSprite("UI/Guoqi/999"), nullptr);
}

// Probes in fractions of the width and height, rows from the top: they catch
// flipped rows or columns and swapped colours.
TEST_F(Sprites, FlagsShowTheirColoursWhereTheyBelong) {
    struct Probe {
        int code;
        float x, y;
        std::uint32_t rgb;
    };
    const Probe probes[] = {
        {81, 0.5f, 0.5f, 0xBC002D},    {81, 0.05f, 0.05f, 0xFFFFFF},   // disc on white
        {33, 0.1f, 0.5f, 0x0055A4},    {33, 0.9f, 0.5f, 0xEF4135},     // blue at the hoist
        {49, 0.5f, 0.1f, 0x111111},    {49, 0.5f, 0.9f, 0xFFCE00},     // black on top
        {7, 0.5f, 0.1f, 0xFFFFFF},     {7, 0.5f, 0.9f, 0xD52B1E},    {55, 0.5f, 0.45f, 0x002776},
        {55, 0.02f, 0.02f, 0x009C3B},                                // blue globe, green field
        {86, 0.167f, 0.25f, 0xFFFF00}, {86, 0.9f, 0.9f, 0xEE1C25},   // big star top left
        {1, 0.9f, 0.02f, 0xB22234},    {1, 0.02f, 0.5f, 0x3C3B6E},   // red top stripe, canton at the hoist
        {213, 0.1f, 0.5f, 0x006233},   {213, 0.95f, 0.5f, 0xFFFFFF}, {56, 0.9f, 0.9f, 0xD52B1E},
        {56, 0.02f, 0.02f, 0x0039A6},  {387, 0.02f, 0.9f, 0x002395}, {387, 0.7f, 0.3f, 0xFECB00},
    };
    for (const Probe& p : probes) {
        auto s = engine::Resources::LoadSprite("UI/Guoqi/" + std::to_string(p.code));
        ASSERT_NE(s, nullptr);
        engine::Rgba got = Pixel(*s, p.x, p.y);
        EXPECT_TRUE(Near(got, p.rgb)) << p.code << " at (" << p.x << ", " << p.y << "): " << int(got.r) << ","
                                      << int(got.g) << "," << int(got.b);
    }
}

// The badge of a level is drawn in the colour the level table gives its name.
TEST_F(Sprites, EachGradeHasItsOwnBadgeShapeInItsColour) {
    CarLevelItem::LoadJson();
    std::map<int, std::uint32_t> gradeColours;
    for (auto& level : *CarLevelItem::items) {
        int r = 0, g = 0, b = 0;
        ASSERT_EQ(std::sscanf(level->font.c_str(), "%d,%d,%d", &r, &g, &b), 3);
        // The table holds the colour as decimal text; "255,128,0" becomes 0xFF8000. Levels that
        // share an icon write to the same entry, and the last one read wins.
        gradeColours[level->icon] = std::uint32_t(r << 16 | g << 8 | b);
    }
    ASSERT_EQ(gradeColours.size(), 7u);
    std::set<std::vector<bool>> silhouettes;
    for (auto [icon, colour] : gradeColours) {
        SCOPED_TRACE(icon);
        auto s = engine::Resources::LoadSprite("UI/Wating/ranklevel_" + std::to_string(icon));
        ASSERT_NE(s, nullptr);
        std::vector<bool> mask;
        size_t inColour = 0;
        const std::vector<std::uint8_t>& px = s->Pixels();
        for (size_t i = 0; i < px.size(); i += 4) {
            // Only opacity goes into the mask, so two badges of the same outline collide even when
            // their colours differ.
            mask.push_back(px[i + 3] > 128);
            engine::Rgba c{px[i], px[i + 1], px[i + 2], px[i + 3]};
            if (Near(c, colour)) ++inColour;
        }
        // The tenth is measured against all pixels of the picture, including the transparent ones
        // around the badge.
        EXPECT_GT(inColour, mask.size() / 10) << "too little of the grade's colour";
        EXPECT_TRUE(silhouettes.insert(mask).second) << "same outline as another grade";
    }
    EXPECT_EQ(engine::Resources::LoadSprite("UI/Wating/ranklevel_8"), nullptr);
}

TEST_F(Sprites, InterfaceSpritesAreThereAndVisible) {
    for (const char* path : {"UI/Common/round_bg1", "UI/Common/round_bg2", "UI/Common/jinbi", "UI/Common/play_icon",
                             "UI/Common/common_btn_nor", "UI/Common/common_btn_dis"}) {
        SCOPED_TRACE(path);
        auto s = engine::Resources::LoadSprite(path);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->path, path);
        EXPECT_GT(Pixel(*s, 0.5f, 0.5f).a, 128);   // something is drawn in the middle
        EXPECT_LT(Pixel(*s, 0.f, 0.f).a, 255);     // rounded: the corner lets the panel through
    }
}

// The shapes skip most per-sample tests (runs between edges, whole rows of
// a rectangle); each must still cover exactly what testing every sample of
// its outline gives, over an existing picture and in a translucent colour.
TEST(PixelCanvas, ShapesCoverWhatTheirOutlineTestGivesSampleBySample) {
    using engine::PixelCanvas;
    using engine::Rgba;
    const glm::vec2 lo(0.13f, 0.21f), hi(1.37f, 0.87f);
    const std::vector<glm::vec2> star = engine::StarPoints({0.7f, 0.5f}, 0.45f, 5, 0.38f, 10.f);
    const std::vector<glm::vec2> bow = {{-0.2f, 0.1f}, {1.2f, 0.9f}, {1.2f, 0.1f}, {-0.2f, 0.9f}};   // crosses itself
    // The returned test keeps a reference to the points, so the polygon must outlive it; star and
    // bow last for the whole test.
    const auto inPolygon = [](const std::vector<glm::vec2>& pts) {
        return [&pts](glm::vec2 p) {
            bool in = false;
            // Starting j at the last point includes the closing edge. Each edge crossed to the
            // right of p flips the answer. In the bow tie, (0, 0.5) crosses three edges and is
            // inside, while (0.5, 0.2) crosses two and is outside.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
                if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                    p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    in = !in;
            return in;
        };
    };
    // Both functions draw the same shape: fast through the canvas's own routine, sampled by
    // handing Shape a bounding box and a test for a single point.
    struct Case {
        const char* what;
        std::function<void(PixelCanvas&, Rgba)> fast, sampled;
    };
    const Case cases[] = {
        {"rect", [&](PixelCanvas& c, Rgba k) { c.Rect(lo, hi, k); },
         [&](PixelCanvas& c, Rgba k) {
             c.Shape(
                 lo, hi, [&](glm::vec2 p) { return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y; }, k);
         }},
        {"rounded rect", [&](PixelCanvas& c, Rgba k) { c.RoundedRect(lo, hi, 0.27f, k); },
         [&](PixelCanvas& c, Rgba k) {
             c.Shape(
                 lo, hi,
                 [&](glm::vec2 p) {
                     if (p.x < lo.x || p.x >= hi.x || p.y < lo.y || p.y >= hi.y) return false;
                     // Measures the distance to the nearest point of the rectangle shrunk by the
                     // radius. That one starts at (0.40, 0.48), so the sample (0.15, 0.23) lies
                     // about 0.35 away and is cut off at the corner.
                     return glm::length(p - glm::clamp(p, lo + 0.27f, hi - 0.27f)) <= 0.27f;
                 },
                 k);
         }},
        {"ellipse past the edge",
         [&](PixelCanvas& c, Rgba k) {
             c.Ellipse({0.1f, 0.6f}, {0.5f, 0.3f}, k);
         },
         [&](PixelCanvas& c, Rgba k) {
             // The box is the centre plus and minus the radii: 0.1 and 0.5 give -0.4 to 0.6, so
             // part of it lies left of the canvas.
             c.Shape(
                 glm::vec2(-0.4f, 0.3f), glm::vec2(0.6f, 0.9f),
                 [&](glm::vec2 p) {
                     const glm::vec2 d = (p - glm::vec2(0.1f, 0.6f)) / glm::vec2(0.5f, 0.3f);
                     return glm::dot(d, d) <= 1.f;
                 },
                 k);
         }},
        {"star", [&](PixelCanvas& c, Rgba k) { c.Polygon(star, k); },
         [&](PixelCanvas& c, Rgba k) {
             c.Shape({0.2f, 0.f}, {1.2f, 1.f}, inPolygon(star), k);
         }},
        {"bow tie", [&](PixelCanvas& c, Rgba k) { c.Polygon(bow, k); },
         [&](PixelCanvas& c, Rgba k) {
             c.Shape({-0.2f, 0.1f}, {1.2f, 0.9f}, inPolygon(bow), k);
         }},
    };
    for (const Case& c : cases) {
        // The translucent colour matters because blending a pixel twice, or with the wrong
        // coverage, changes the result, which an opaque colour can hide.
        for (Rgba colour : {Rgba{200, 30, 90, 255}, Rgba{20, 140, 250, 150}}) {
            SCOPED_TRACE(std::string(c.what) + " alpha " + std::to_string(colour.a));
            PixelCanvas ground(45, 30);
            ground.Disc({0.4f, 0.4f}, 0.3f, Rgba{10, 200, 10, 120});
            // Both copies start from the same painted ground, so a difference can come only from
            // the shape drawn next.
            PixelCanvas fast = ground, sampled = ground;
            c.fast(fast, colour);
            c.sampled(sampled, colour);
            int covered = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 45; ++x) {
                    const Rgba a = fast.At(x, y), b = sampled.At(x, y);
                    ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << "pixel " << x << ", " << y;
                    // Counts pixels whose red value changed, so that two routines which both draw
                    // nothing cannot pass as equal.
                    covered += a.r != ground.At(x, y).r;
                }
            EXPECT_GT(covered, 50);
        }
    }
}

}   // namespace
