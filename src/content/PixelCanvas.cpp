/*
 * Draws anti-aliased shapes in software into one row-major RGBA byte buffer. Each shape comes down
 * to a bounding box and an inside test; Shape walks the pixels of that box, counts the samples the
 * test accepts and blends the colour over the stored bytes. Disc goes through Ellipse, while Band
 * and Star go through Polygon. Later calls paint over earlier ones, so call order is layer order,
 * and ToSprite copies whatever has been drawn by then.
 */
#include "content/PixelCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace content {
namespace {
constexpr int kSub = 4;   // samples per pixel side

// Casts a ray from p towards +x and flips the answer at each edge it crosses. An edge counts only
// when its ends lie on different sides of p.y, which also keeps the division away from horizontal
// edges.
bool InPolygon(const std::vector<glm::vec2>& pts, glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const glm::vec2& a = pts[i];
        const glm::vec2& b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
}  // namespace

PixelCanvas::PixelCanvas(int width, int height)
    : width_(width), height_(height), rgba_(size_t(width) * size_t(height) * 4, 0) {}

void PixelCanvas::Shape(glm::vec2 min, glm::vec2 max, const std::function<bool(glm::vec2)>& inside, Rgba c) {
    // The height scales both axes, so on a 200x100 canvas x = 2 lands on pixel 200 and y = 1 on
    // pixel 100.
    const float unit = float(height_);   // pixels per unit on both axes
    int x0 = std::max(0, int(std::floor(min.x * unit)));
    int y0 = std::max(0, int(std::floor(min.y * unit)));
    int x1 = std::min(width_ - 1, int(std::ceil(max.x * unit)));
    int y1 = std::min(height_ - 1, int(std::ceil(max.y * unit)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of the sub-cells: 0.125, 0.375, 0.625 and 0.875
                    // of a pixel.
                    glm::vec2 p((x + (sx + 0.5f) / kSub) / unit, (y + (sy + 0.5f) / kSub) / unit);
                    if (inside(p)) ++hits;
                }
            if (!hits) continue;
            float a = (c.a / 255.f) * (float(hits) / (kSub * kSub));
            std::uint8_t* d = &rgba_[(size_t(y) * width_ + x) * 4];
            float da = d[3] / 255.f;
            // Source-over with colour stored unmultiplied, hence the division by oa in mix.
            // Half-covered opaque red on an empty pixel gives oa = 0.5 and stays pure red with
            // alpha 128; on opaque white, green becomes 127.5, rounded to 128.
            float oa = a + da * (1.f - a);
            auto mix = [&](std::uint8_t src, std::uint8_t dst) {
                return std::uint8_t(std::lround((src * a + dst * da * (1.f - a)) / oa));
            };
            d[0] = mix(c.r, d[0]);
            d[1] = mix(c.g, d[1]);
            d[2] = mix(c.b, d[2]);
            d[3] = std::uint8_t(std::lround(oa * 255.f));
        }
    }
}

void PixelCanvas::Fill(Rgba c) { Rect({0.f, 0.f}, {aspect(), 1.f}, c); }

void PixelCanvas::Rect(glm::vec2 min, glm::vec2 max, Rgba c) {
    Shape(min, max, [&](glm::vec2 p) { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }, c);
}

void PixelCanvas::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, Rgba c) {
    Shape(min, max, [&](glm::vec2 p) {
        if (p.x < min.x || p.x >= max.x || p.y < min.y || p.y >= max.y) return false;
        // The nearest point of the box shrunk by radius: only corner samples can lie further than
        // radius from it. The radius must not exceed half the shorter side, or the clamp bounds
        // cross.
        glm::vec2 inner = glm::clamp(p, min + radius, max - radius);
        return glm::length(p - inner) <= radius;
    }, c);
}

void PixelCanvas::Disc(glm::vec2 centre, float radius, Rgba c) { Ellipse(centre, {radius, radius}, c); }

void PixelCanvas::Ellipse(glm::vec2 centre, glm::vec2 radii, Rgba c) {
    Shape(centre - radii, centre + radii, [&](glm::vec2 p) {
        glm::vec2 d = (p - centre) / radii;
        return glm::dot(d, d) <= 1.f;
    }, c);
}

void PixelCanvas::Ring(glm::vec2 centre, float outer, float inner, Rgba c) {
    Shape(centre - outer, centre + outer, [&](glm::vec2 p) {
        float d = glm::length(p - centre);
        return d <= outer && d >= inner;
    }, c);
}

void PixelCanvas::Polygon(const std::vector<glm::vec2>& points, Rgba c) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Shape(lo, hi, [&](glm::vec2 p) { return InPolygon(points, p); }, c);
}

void PixelCanvas::Band(glm::vec2 a, glm::vec2 b, float halfWidth, Rgba c) {
    // The two ends must differ, since a zero-length direction cannot be normalised.
    glm::vec2 d = glm::normalize(b - a);
    glm::vec2 n(-d.y * halfWidth, d.x * halfWidth);
    Polygon({a + n, b + n, b - n, a - n}, c);
}

std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, int points, float innerRatio, float turnDeg) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : outer * innerRatio;
        // Tips and notches alternate, so five points make ten vertices 36 degrees apart.
        float ang = glm::radians(turnDeg) + float(i) * glm::pi<float>() / float(points);
        pts.emplace_back(centre.x + r * std::sin(ang), centre.y - r * std::cos(ang));   // first tip points up
    }
    return pts;
}

void PixelCanvas::Star(glm::vec2 centre, float outer, Rgba c, int points, float innerRatio, float turnDeg) {
    Polygon(StarPoints(centre, outer, points, innerRatio, turnDeg), c);
}

Rgba PixelCanvas::At(int x, int y) const {
    const std::uint8_t* d = &rgba_[(size_t(y) * width_ + x) * 4];
    return Rgba{d[0], d[1], d[2], d[3]};
}

engine::SpritePtr PixelCanvas::ToSprite(std::string path) const {
    auto s = std::make_shared<engine::Sprite>();
    s->path = std::move(path);
    s->width = width_;
    s->height = height_;
    s->rgba = rgba_;
    return s;
}

}  // namespace content
