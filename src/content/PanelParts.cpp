#include "content/PanelParts.h"

#include <cmath>
#include <functional>
#include <utility>

#include "content/Sprites.h"
#include "engine/core/Resources.h"

namespace content::panels {

namespace {

Rgba Darker(Rgba c, float k) { return Rgba{std::uint8_t(c.r * k), std::uint8_t(c.g * k), std::uint8_t(c.b * k), c.a}; }

void ButtonSprite(PixelCanvas& c, Rgba body) {
    const float a = c.aspect();
    c.RoundedRect({0.f, 0.08f}, {a, 1.f}, 0.42f, Darker(body, 0.72f));
    c.RoundedRect({0.f, 0.f}, {a, 0.9f}, 0.42f, body);
    c.RoundedRect({0.14f, 0.1f}, {a - 0.14f, 0.38f}, 0.14f, Rgba{255, 255, 255, 70});
}

// Drawn at the aspect it is shown at, so stretching keeps the corners round.
void PlateSprite(PixelCanvas& c, Rgba fill, Rgba border, float radius, float edge = 0.06f) {
    const float a = c.aspect();
    c.RoundedRect({0.f, 0.f}, {a, 1.f}, radius, border);
    c.RoundedRect({edge, edge}, {a - edge, 1.f - edge}, radius - edge, fill);
}

void ToggleSprite(PixelCanvas& c, bool on) {
    const float a = c.aspect();
    c.RoundedRect({0.f, 0.f}, {a, 1.f}, 0.5f, on ? Hex(0x3DD68C) : Hex(0xB8C0CC));
    c.Disc({on ? a - 0.5f : 0.5f, 0.5f}, 0.4f, Hex(0xFFFFFF));
}

void SpinnerSprite(PixelCanvas& c) {
    for (int i = 0; i < 8; ++i) {
        const float t = float(i) / 8.f * 6.2831853f;
        c.Disc({0.5f + 0.36f * std::sin(t), 0.5f - 0.36f * std::cos(t)}, 0.05f + 0.008f * float(i),
               Rgba{255, 255, 255, std::uint8_t(80 + 22 * i)});
    }
}

void MarkSprite(PixelCanvas& c, bool success) {
    c.Disc({0.5f, 0.5f}, 0.48f, success ? Hex(0x3DD68C) : Hex(0xFF5A5F));
    if (success) {
        c.Band({0.28f, 0.52f}, {0.44f, 0.68f}, 0.06f, Hex(0xFFFFFF));
        c.Band({0.44f, 0.68f}, {0.74f, 0.34f}, 0.06f, Hex(0xFFFFFF));
    } else {
        c.Band({0.32f, 0.32f}, {0.68f, 0.68f}, 0.06f, Hex(0xFFFFFF));
        c.Band({0.68f, 0.32f}, {0.32f, 0.68f}, 0.06f, Hex(0xFFFFFF));
    }
}

// A pointing hand, finger up, white with a dark rim so it reads over sand and sea.
void HandSprite(PixelCanvas& c) {
    auto hand = [&c](float in, Rgba colour) {
        c.RoundedRect({0.31f + in, 0.03f + in}, {0.49f - in, 0.62f}, 0.09f - in, colour);          // finger
        c.RoundedRect({0.14f + in, 0.42f + in}, {0.70f - in, 0.97f - in}, 0.17f - in, colour);     // palm
        c.RoundedRect({0.02f + in, 0.52f + in}, {0.26f, 0.66f - in}, 0.07f - in * 0.5f, colour);   // thumb
    };
    hand(0.f, Hex(0x1E2A55));
    hand(0.035f, Hex(0xFFFFFF));
}

}   // namespace

void RegisterPanelSprites() {
    if (engine::Resources::LoadSprite(kCard)) return;   // registered once per run
    auto put = [](const char* path, int w, int h, std::function<void(PixelCanvas&)> draw) {
        engine::Resources::RegisterSprite(path, LazySprite(path, w, h, std::move(draw)));
    };
    put(kCard, 256, 256, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFFFFFF), Hex(0xBFD4FF), 0.12f); });
    // The arena report's tall panel, at the aspect it is shown at (660 x 980).
    put(kNight, 264, 392, [](PixelCanvas& c) { PlateSprite(c, Hex(0x22306A), Hex(0x5B8CFF), 0.07f, 0.03f); });
    put(kPill, 192, 64, [](PixelCanvas& c) { PlateSprite(c, Rgba{20, 40, 90, 160}, Rgba{20, 40, 90, 160}, 0.5f); });
    put(kField, 320, 80, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFFFFFF), Hex(0xBFD4FF), 0.4f); });
    put(kRow, 600, 62, [](PixelCanvas& c) { PlateSprite(c, Rgba{255, 255, 255, 40}, Rgba{255, 255, 255, 40}, 0.5f); });
    // A yellow ring finds the player's row at a glance; the blue inside keeps its yellow texts readable.
    put(kRowSelf, 600, 62, [](PixelCanvas& c) { PlateSprite(c, Hex(0x3F55C8), Hex(0xFFE604), 0.5f, 0.09f); });
    // Flat with a gold rim, so the praise does not read as a button to press.
    put(kBanner, 330, 90, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFF9F1C), Hex(0xFFE066), 0.3f, 0.08f); });
    const std::pair<const char*, Rgba> buttons[] = {{kGreen, Hex(0x3DD68C)},
                                                    {kOrange, Hex(0xFF9F1C)},
                                                    {kBlue, Hex(0x3A86FF)},
                                                    {kPink, Hex(0xFF5D8F)},
                                                    {kGrey, Hex(0xA7B0BE)}};
    for (const auto& button : buttons) {
        const Rgba body = button.second;   // clang 14 lets no lambda capture a structured binding
        put(button.first, 240, 96, [body](PixelCanvas& c) { ButtonSprite(c, body); });
    }
    put(kRound, 128, 128, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFFFFFF), Hex(0x3A86FF), 0.5f); });
    put(kShakeOff, 160, 80, [](PixelCanvas& c) { ToggleSprite(c, false); });
    put(kShakeOn, 160, 80, [](PixelCanvas& c) { ToggleSprite(c, true); });
    put(kSpinner, 96, 96, SpinnerSprite);
    put(kCheck, 128, 128, [](PixelCanvas& c) { MarkSprite(c, true); });
    put(kCross, 128, 128, [](PixelCanvas& c) { MarkSprite(c, false); });
    put(kHand, 128, 160, HandSprite);
}

Node* DialogCard(Node& root, vec2 size, vec2 offset) {
    Img(*Stretch(root, "Backdrop"), nullptr, kDim);
    Node* card = Place(root, "Card", {0.5f, 0.5f}, offset, size);
    Img(*card, kCard);
    return card;
}

Node* CoinIcon(Node& parent, vec2 anchor, vec2 offset, vec4 countColour) {
    Node* icon = Place(parent, "iconObj", anchor, offset, {200.f, 80.f});
    // Coin and count sit as a pair about the icon's middle for a three-figure pay.
    Img(*Place(*icon, "Coin", {0.f, 0.5f}, {60.f, 0.f}, {72.f, 72.f}), "UI/Common/jinbi");
    Label(*Place(*icon, "Count", {0.f, 0.5f}, {150.f, 0.f}, {110.f, 70.f}), "0", 44, countColour,
          TextAnchor::MiddleLeft, false);
    return icon;
}

}   // namespace content::panels
