#include <cstdio>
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

std::vector<int> DriverCodes() {
    CarInfoItem::LoadJson();
    std::set<int> codes;
    for (auto& item : *CarInfoItem::items) codes.insert(item->Country);
    return {codes.begin(), codes.end()};
}

content::Rgba Pixel(const engine::Sprite& s, float fx, float fy) {
    int x = int(fx * (s.width - 1) + 0.5f), y = int(fy * (s.height - 1) + 0.5f);
    const std::uint8_t* p = &s.rgba[(size_t(y) * s.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Near(content::Rgba a, std::uint32_t rgb) {
    content::Rgba b = content::Hex(rgb);
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12 && a.a == 255;
}

class Sprites : public ::testing::Test {
protected:
    void SetUp() override {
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
        ASSERT_EQ(s->width * 2, s->height * 3);
        ASSERT_EQ(s->rgba.size(), size_t(s->width * s->height * 4));
        for (size_t i = 3; i < s->rgba.size(); i += 4) ASSERT_EQ(s->rgba[i], 255) << "hole at pixel " << i / 4;
        EXPECT_TRUE(seen.insert(s->rgba).second) << "drawn like another flag";
    }
    EXPECT_EQ(engine::Resources::LoadSprite("UI/Guoqi/999"), nullptr);
}

// Probes in fractions of the width and height, rows from the top: they catch
// flipped rows or columns and swapped colours.
TEST_F(Sprites, FlagsShowTheirColoursWhereTheyBelong) {
    struct Probe { int code; float x, y; std::uint32_t rgb; };
    const Probe probes[] = {
        {81, 0.5f, 0.5f, 0xBC002D},  {81, 0.05f, 0.05f, 0xFFFFFF},   // disc on white
        {33, 0.1f, 0.5f, 0x0055A4},  {33, 0.9f, 0.5f, 0xEF4135},     // blue at the hoist
        {49, 0.5f, 0.1f, 0x111111},  {49, 0.5f, 0.9f, 0xFFCE00},     // black on top
        {7, 0.5f, 0.1f, 0xFFFFFF},   {7, 0.5f, 0.9f, 0xD52B1E},
        {55, 0.5f, 0.45f, 0x002776}, {55, 0.02f, 0.02f, 0x009C3B},   // blue globe, green field
        {86, 0.167f, 0.25f, 0xFFFF00}, {86, 0.9f, 0.9f, 0xEE1C25},   // big star top left
        {1, 0.9f, 0.02f, 0xB22234},  {1, 0.02f, 0.5f, 0x3C3B6E},     // red top stripe, canton at the hoist
        {213, 0.1f, 0.5f, 0x006233}, {213, 0.95f, 0.5f, 0xFFFFFF},
        {56, 0.9f, 0.9f, 0xD52B1E},  {56, 0.02f, 0.02f, 0x0039A6},
        {387, 0.02f, 0.9f, 0x002395}, {387, 0.7f, 0.3f, 0xFECB00},
    };
    for (const Probe& p : probes) {
        auto s = engine::Resources::LoadSprite("UI/Guoqi/" + std::to_string(p.code));
        ASSERT_NE(s, nullptr);
        content::Rgba got = Pixel(*s, p.x, p.y);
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
        for (size_t i = 0; i < s->rgba.size(); i += 4) {
            mask.push_back(s->rgba[i + 3] > 128);
            content::Rgba c{s->rgba[i], s->rgba[i + 1], s->rgba[i + 2], s->rgba[i + 3]};
            if (Near(c, colour)) ++inColour;
        }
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

}  // namespace
