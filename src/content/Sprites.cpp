// Ranking badges and interface sprites, and the registration of every sprite.
#include "content/Sprites.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

namespace content {
namespace {

struct Grade {
    Rgba colour, outline;   // the level table's name colour and outline colour
};
// Indexed by icon - 1, so the order must follow the icon numbers in the level table and the cases
// in Silhouette. The colours repeat that table's decimal triples, 233,117,37 being 0xE97525, and
// nothing ties the two together: change both.
constexpr Grade kGrades[7] = {
    {Hex(0xE97525), Hex(0x8A5030)},   // copper
    {Hex(0x7FACCC), Hex(0x305A8A)},   // silver
    {Hex(0xF8B703), Hex(0xA04A0B)},   // gold
    {Hex(0xEDF5FF), Hex(0x4F5CA0)},   // platinum
    {Hex(0x01C4FC), Hex(0x4F5CA0)},   // diamond
    {Hex(0xFDF451), Hex(0xE56612)},   // master
    {Hex(0xDC51FF), Hex(0x8523AA)},   // challenger
};

// Moves each channel the fraction t of its way to 255 and keeps alpha. With t from 0 to 1 the
// result fits a byte: 82 at t = 0.35 gives 82 + 173 * 0.35 = 142.55, cut to 142.
Rgba Lighter(Rgba c, float t) {
    auto up = [&](std::uint8_t v) { return std::uint8_t(v + (255 - v) * t); };
    return Rgba{up(c.r), up(c.g), up(c.b), c.a};
}

// Canvas y grows downward, so sine for x and minus cosine for y put the first corner at the top,
// (0.5, 0.5 - r), and the rest follow clockwise. A hexagon turned by 30 degrees has corners at 30
// and 330 degrees, hence a flat top edge.
std::vector<glm::vec2> RegularPolygon(int sides, float r, float turnDeg) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < sides; ++i) {
        float a = glm::radians(turnDeg) + float(i) * glm::two_pi<float>() / float(sides);
        pts.emplace_back(0.5f + r * std::sin(a), 0.5f - r * std::cos(a));
    }
    return pts;
}

// The outline of each grade's badge, about the canvas centre, at radius r.
std::vector<glm::vec2> Silhouette(int icon, float r) {
    auto at = [r](float x, float y) { return glm::vec2(0.5f + x * r, 0.5f + y * r); };
    switch (icon) {
    case 1: return RegularPolygon(48, r, 0.f);   // round medal
    case 2: return {at(-0.85f, -0.9f), at(0.85f, -0.9f), at(0.85f, 0.1f), at(0.f, 1.f), at(-0.85f, 0.1f)};   // shield
    case 3: return StarPoints({0.5f, 0.53f}, r, 5, 0.5f, 0.f);                                               // star
    case 4: return RegularPolygon(6, r, 30.f);                                                               // hexagon
    case 5: return {at(-0.55f, -0.75f), at(0.55f, -0.75f), at(1.f, -0.25f), at(0.f, 0.95f), at(-1.f, -0.25f)};   // gem
    case 6: return StarPoints({0.5f, 0.5f}, r, 8, 0.72f, 0.f);   // sunburst
    // Icon 7 lands here; DrawBadge turns away numbers outside 1 to 7 before asking for an outline.
    default:                                                     // crown
        return {at(-1.f, 0.7f),   at(-1.f, -0.6f), at(-0.5f, -0.05f), at(0.f, -0.9f),
                at(0.5f, -0.05f), at(1.f, -0.6f),  at(1.f, 0.7f)};
    }
}

void Plate(PixelCanvas& c, float radius, Rgba fill, Rgba border) {
    float aspect = c.aspect();
    c.RoundedRect({0.f, 0.f}, {aspect, 1.f}, radius, border);
    c.RoundedRect({0.05f, 0.05f}, {aspect - 0.05f, 0.95f}, radius - 0.04f, fill);
}

void Button(PixelCanvas& c, Rgba body) {
    float aspect = c.aspect();
    Rgba shadow{std::uint8_t(body.r * 0.7f), std::uint8_t(body.g * 0.7f), std::uint8_t(body.b * 0.7f), 255};
    c.RoundedRect({0.f, 0.06f}, {aspect, 1.f}, 0.35f, shadow);
    c.RoundedRect({0.f, 0.f}, {aspect, 0.9f}, 0.35f, body);
    c.RoundedRect({0.12f, 0.08f}, {aspect - 0.12f, 0.4f}, 0.15f, Lighter(body, 0.35f));
}

void Coin(PixelCanvas& c) {
    c.Disc({0.5f, 0.5f}, 0.48f, Hex(0xC98A00));
    // The face sits 0.03 higher than the rim disc, so the dark rim is 0.01 thick at the top and
    // 0.07 at the bottom, which gives the coin its depth.
    c.Disc({0.5f, 0.47f}, 0.44f, Hex(0xFFD23F));
    c.Ring({0.5f, 0.47f}, 0.34f, 0.29f, Hex(0xE6A800));
    c.Star({0.5f, 0.49f}, 0.2f, Hex(0xF5B800));
    c.Ellipse({0.36f, 0.28f}, {0.08f, 0.05f}, Hex(0xFFF3B0, 200));
}

void VideoIcon(PixelCanvas& c) {
    c.RoundedRect({0.04f, 0.14f}, {0.96f, 0.86f}, 0.16f, Hex(0xFF5A5A));
    c.Polygon({{0.38f, 0.3f}, {0.72f, 0.5f}, {0.38f, 0.7f}}, Hex(0xFFFFFF));
}

}   // namespace

// Stacks one silhouette at three shrinking radii, so each layer leaves a band of the one before
// it: outline colour outside, grade colour next, a lighter core in the middle. The order of the
// calls matters, as a larger shape drawn later would hide the smaller ones.
PixelCanvas DrawBadge(int icon) {
    PixelCanvas c(kBadgeSize, kBadgeSize);
    // Keeps the index below inside kGrades; other numbers get an untouched canvas.
    if (icon < 1 || icon > 7) return c;
    const Grade& g = kGrades[icon - 1];
    c.Polygon(Silhouette(icon, 0.47f), g.outline);
    c.Polygon(Silhouette(icon, 0.39f), g.colour);
    c.Polygon(Silhouette(icon, 0.22f), Lighter(g.colour, 0.45f));
    c.Ellipse({0.38f, 0.33f}, {0.07f, 0.04f}, Hex(0xFFFFFF, 170));   // a glint, so the badge reads as shiny
    return c;
}

// The drawing function is stored and runs later, so it must own what it needs: the loops in
// RegisterSprites capture their number by value, because the loop variable is gone by then.
void RegisterLazy(const std::string& path, int w, int h, std::function<void(PixelCanvas&)> draw) {
    engine::Resources::RegisterSprite(path, LazySprite(path, w, h, std::move(draw)));
}

void RegisterSprites() {
    for (int code : FlagCodes())
        RegisterLazy("UI/Guoqi/" + std::to_string(code), kFlagWidth, kFlagHeight,
                     [code](PixelCanvas& c) { c = DrawFlag(code); });
    // The drawer replaces the canvas it is handed, so the size registered here and the one
    // DrawBadge makes must agree; both use kBadgeSize.
    for (int icon = 1; icon <= 7; ++icon)
        RegisterLazy("UI/Wating/ranklevel_" + std::to_string(icon), kBadgeSize, kBadgeSize,
                     [icon](PixelCanvas& c) { c = DrawBadge(icon); });
    RegisterLazy("UI/Common/round_bg1", 256, 64,
                 [](PixelCanvas& c) { Plate(c, 0.3f, Hex(0x1E3A6E, 210), Hex(0x0E1E40, 230)); });
    RegisterLazy("UI/Common/round_bg2", 256, 64,
                 [](PixelCanvas& c) { Plate(c, 0.3f, Hex(0xFFA726, 235), Hex(0xFFE082, 255)); });
    RegisterLazy("UI/Common/jinbi", 64, 64, Coin);
    RegisterLazy("UI/Common/play_icon", 64, 64, VideoIcon);
    RegisterLazy("UI/Common/common_btn_nor", 256, 96, [](PixelCanvas& c) { Button(c, Hex(0x52C41A)); });
    RegisterLazy("UI/Common/common_btn_dis", 256, 96, [](PixelCanvas& c) { Button(c, Hex(0x9E9E9E)); });
}

}   // namespace content
