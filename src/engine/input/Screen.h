#pragma once
// The size of what the game draws into, in pixels. The window sets it when it
// opens and on every resize; a headless run keeps the portrait reference size,
// so layout and camera maths give the same answers with or without a window.
// A window wider than the portrait shape shows the game in a centred portrait
// viewport with bars at the sides: screen points (pointers, layout, cameras)
// are then counted inside that viewport, and only the window's back ends (SDL
// events, GL viewports) deal with the whole window.
#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// A rectangle in screen pixels, origin at the top-left corner, y down.
struct ScreenRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    float aspect() const { return height > 0.f ? width / height : 1.f; }
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

class Screen {
public:
    static constexpr int kHeadlessWidth = 720;
    static constexpr int kHeadlessHeight = 1280;

    static int width() { return width_; }
    static int height() { return height_; }
    static float dpiScale() { return dpiScale_; }   // drawable pixels per window point
    static ScreenRect rect() { return {0.f, 0.f, float(width_), float(height_)}; }
    static float aspect() { return rect().aspect(); }
    static void SetSize(int w, int h) { SetWindowSize(w, h, false); }   // a game area filling the window
    static void SetDpiScale(float s) { dpiScale_ = s > 0.f ? s : 1.f; }
    static void ResetToHeadless() {
        SetSize(kHeadlessWidth, kHeadlessHeight);
        dpiScale_ = 1.f;
    }

    // The whole window's drawable size; with fitPortrait a wider window gets a
    // centred portrait viewport of the reference shape (taller ones are used whole).
    static void SetWindowSize(int w, int h, bool fitPortrait) {
        windowWidth_ = w > 0 ? w : 1;
        windowHeight_ = h > 0 ? h : 1;
        const ScreenRect v = fitPortrait ? PortraitViewport(windowWidth_, windowHeight_)
                                         : ScreenRect{0.f, 0.f, float(windowWidth_), float(windowHeight_)};
        viewportX_ = int(v.x);
        viewportY_ = int(v.y);
        width_ = int(v.width);
        height_ = int(v.height);
    }
    static ScreenRect PortraitViewport(int w, int h) {
        if (std::int64_t(w) * kHeadlessHeight <= std::int64_t(h) * kHeadlessWidth)
            return {0.f, 0.f, float(w), float(h)};
        const int gw = std::max(1, int(std::int64_t(h) * kHeadlessWidth / kHeadlessHeight));
        return {float((w - gw) / 2), 0.f, float(gw), float(h)};
    }
    static int windowWidth() { return windowWidth_; }
    static int windowHeight() { return windowHeight_; }
    // The game's area inside the window, in window pixels from the top-left corner.
    static ScreenRect viewport() { return {float(viewportX_), float(viewportY_), float(width_), float(height_)}; }
    static glm::vec2 WindowToScreen(glm::vec2 p) { return p - glm::vec2(float(viewportX_), float(viewportY_)); }
    static glm::vec2 ScreenToWindow(glm::vec2 p) { return p + glm::vec2(float(viewportX_), float(viewportY_)); }

private:
    static inline int width_ = kHeadlessWidth;
    static inline int height_ = kHeadlessHeight;
    static inline float dpiScale_ = 1.f;
    static inline int windowWidth_ = kHeadlessWidth;
    static inline int windowHeight_ = kHeadlessHeight;
    static inline int viewportX_ = 0;
    static inline int viewportY_ = 0;
};

}   // namespace engine
