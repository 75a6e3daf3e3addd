#pragma once
// A small software rasteriser for the game's sprites (flags, badges, icons),
// so every image is drawn by our own code and nothing ships as a binary file.
// Coordinates: y runs 0 (top row) to 1 (bottom row); x runs 0 to
// aspect() = width / height, so a circle of radius r is round on any canvas.
//
// Coverage is 4 x 4 samples a pixel. The shapes do not test every sample:
// rectangles count their samples per axis, convex shapes sample only the
// pixels at the two ends of each row's run (everything between lies inside),
// and polygons fill each sample row between its edge crossings. Each gives the
// coverage that testing every sample would.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Resources.h"

namespace engine {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t a = 255) {
    return Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), a};
}

class PixelCanvas {
public:
    static constexpr int kSub = 4;   // samples per pixel side

    PixelCanvas(int width, int height);   // starts fully transparent

    float aspect() const { return float(width_) / float(height_); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Every shape is blended over what is there, with edge coverage from 4x4 samples.
    void Fill(Rgba c);
    void Rect(glm::vec2 min, glm::vec2 max, Rgba c);
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, Rgba c);
    void Disc(glm::vec2 centre, float radius, Rgba c);
    void Ellipse(glm::vec2 centre, glm::vec2 radii, Rgba c);
    void Ring(glm::vec2 centre, float outer, float inner, Rgba c);
    void Polygon(const std::vector<glm::vec2>& points, Rgba c);     // even-odd rule, any outline
    void Band(glm::vec2 a, glm::vec2 b, float halfWidth, Rgba c);   // a thick straight stroke
    void Star(glm::vec2 centre, float outer, Rgba c, int points = 5, float innerRatio = 0.382f, float turnDeg = 0.f);
    // Any shape, by a test of each sample (inlined, so keep `inside` cheap).
    template <class Inside>
    void Shape(glm::vec2 min, glm::vec2 max, const Inside& inside, Rgba c);

    Rgba At(int x, int y) const;   // for tests and checks
    engine::SpritePtr ToSprite(std::string path) const;
    std::vector<std::uint8_t> TakePixels() { return std::move(rgba_); }

    // Where sample s (0 .. kSub * size - 1) of a row or column lies, in canvas units.
    float SampleAt(int s) const { return (float(s / kSub) + (float(s % kSub) + 0.5f) / kSub) / float(height_); }

private:
    struct Rows {
        int x0, y0, x1, y1;
    };   // the pixels a box touches, clamped to the canvas
    Rows Box(glm::vec2 min, glm::vec2 max) const;
    int Hits(int x, int y, const auto& inside) const {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy)
            for (int sx = 0; sx < kSub; ++sx)
                if (inside(glm::vec2(SampleAt(x * kSub + sx), SampleAt(y * kSub + sy)))) ++hits;
        return hits;
    }
    template <class Inside>
    void Convex(glm::vec2 min, glm::vec2 max, const Inside& inside, Rgba c);
    void BlendRow(int y, int x0, const std::uint8_t* hits, int count, Rgba c);

    int width_, height_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> rowHits_;   // scratch: one row's sample counts
};

template <class Inside>
void PixelCanvas::Shape(glm::vec2 min, glm::vec2 max, const Inside& inside, Rgba c) {
    const Rows r = Box(min, max);
    if (r.x0 > r.x1) return;
    rowHits_.assign(size_t(r.x1 - r.x0 + 1), 0);
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) rowHits_[size_t(x - r.x0)] = std::uint8_t(Hits(x, y, inside));
        BlendRow(y, r.x0, rowHits_.data(), r.x1 - r.x0 + 1, c);
    }
}

// For a convex shape the fully covered pixels of a row form one run: sample
// from each end until a full pixel is met, and fill between without testing.
template <class Inside>
void PixelCanvas::Convex(glm::vec2 min, glm::vec2 max, const Inside& inside, Rgba c) {
    const Rows r = Box(min, max);
    if (r.x0 > r.x1) return;
    constexpr int kFull = kSub * kSub;
    rowHits_.assign(size_t(r.x1 - r.x0 + 1), 0);
    std::uint8_t* hits = rowHits_.data() - r.x0;
    for (int y = r.y0; y <= r.y1; ++y) {
        int left = r.x0;
        for (; left <= r.x1; ++left)
            if ((hits[left] = std::uint8_t(Hits(left, y, inside))) == kFull) break;
        int right = r.x1;
        for (; right > left; --right)
            if ((hits[right] = std::uint8_t(Hits(right, y, inside))) == kFull) break;
        for (int x = left + 1; x < right; ++x) hits[x] = kFull;
        BlendRow(y, r.x0, rowHits_.data(), r.x1 - r.x0 + 1, c);
    }
}

std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, int points, float innerRatio, float turnDeg);

// A sprite of the given size whose pixels are drawn by `draw` the first time
// something asks for them (a window uploading it), never in a headless run.
SpritePtr LazySprite(std::string path, int width, int height, std::function<void(PixelCanvas&)> draw);

}   // namespace engine
