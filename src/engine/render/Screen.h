#pragma once
// The size of what the game draws into, in pixels. The window sets it when it
// opens and on every resize; a headless run keeps the portrait reference size,
// so layout and camera maths give the same answers with or without a window.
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
    static float dpiScale() { return dpiScale_; }                 // drawable pixels per window point
    static ScreenRect rect() { return {0.f, 0.f, float(width_), float(height_)}; }
    static float aspect() { return rect().aspect(); }
    static void SetSize(int w, int h) { width_ = w > 0 ? w : 1; height_ = h > 0 ? h : 1; }   // window only
    static void SetDpiScale(float s) { dpiScale_ = s > 0.f ? s : 1.f; }
    static void ResetToHeadless() { SetSize(kHeadlessWidth, kHeadlessHeight); dpiScale_ = 1.f; }

private:
    static inline int width_ = kHeadlessWidth;
    static inline int height_ = kHeadlessHeight;
    static inline float dpiScale_ = 1.f;
};

}  // namespace engine
