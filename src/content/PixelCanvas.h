#pragma once
// A small software rasteriser for the game's sprites (flags, badges, icons),
// so every image is drawn by our own code at start-up and nothing ships as a
// binary file. Coordinates: y runs 0 (top row) to 1 (bottom row); x runs 0 to
// aspect() = width / height, so a circle of radius r is round on any canvas.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Resources.h"

namespace content {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t a = 255) {
    return Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), a};
}

class PixelCanvas {
public:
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
    void Polygon(const std::vector<glm::vec2>& points, Rgba c);   // even-odd rule, any outline
    void Band(glm::vec2 a, glm::vec2 b, float halfWidth, Rgba c);  // a thick straight stroke
    void Star(glm::vec2 centre, float outer, Rgba c, int points = 5, float innerRatio = 0.382f, float turnDeg = 0.f);
    void Shape(glm::vec2 min, glm::vec2 max, const std::function<bool(glm::vec2)>& inside, Rgba c);

    Rgba At(int x, int y) const;                       // for tests and checks
    engine::SpritePtr ToSprite(std::string path) const;

private:
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
};

std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, int points, float innerRatio, float turnDeg);

}  // namespace content
