/*
 * Draws anti-aliased shapes into an RGBA byte buffer, in units of the canvas height on both axes.
 * Box turns a shape's bounds into a clipped pixel range. Rect and Polygon count the covered
 * samples of a row of pixels and pass them to BlendRow, which lays the colour over what is already
 * there; the round shapes give an inside test to Convex or Shape. The pixels leave as a sprite,
 * copied at once by ToSprite or painted on demand by LazySprite.
 */
#include "engine/render/PixelCanvas.h"

#include <cstring>

#include <glm/gtc/constants.hpp>

namespace engine {

PixelCanvas::PixelCanvas(int width, int height)
    : width_(width), height_(height), rgba_(size_t(width) * size_t(height) * 4, 0) {}

// The ranges include both ends and are cut to the canvas. At height 100 a min.x of 0.105 starts at
// pixel 10; rounding up at the far end may add a pixel without hits.
PixelCanvas::Rows PixelCanvas::Box(glm::vec2 min, glm::vec2 max) const {
    const float unit = float(height_);   // pixels per unit on both axes
    Rows r{std::max(0, int(std::floor(min.x * unit))), std::max(0, int(std::floor(min.y * unit))),
           std::min(width_ - 1, int(std::ceil(max.x * unit))), std::min(height_ - 1, int(std::ceil(max.y * unit)))};
    // Rect and Polygon test the columns alone, so an empty row range is made to empty them too.
    if (r.y0 > r.y1) r.x1 = r.x0 - 1;   // nothing to draw
    return r;
}

// Pixels covered alike over the same colour blend alike, so a run of them
// costs one blend: plates and bands are mostly such runs.
void PixelCanvas::BlendRow(int y, int x0, const std::uint8_t* hits, int count, Rgba c) {
    // A pixel's hits run from 0 to kFull. The run must lie inside the canvas, as no bounds are
    // tested here.
    constexpr int kFull = kSub * kSub;
    std::uint8_t* d = &rgba_[(size_t(y) * width_ + size_t(x0)) * 4];
    std::uint8_t lastIn[4] = {0, 0, 0, 0}, lastOut[4] = {0, 0, 0, 0};
    int lastHits = -1;
    for (int i = 0; i < count; ++i, d += 4) {
        const int h = hits[i];
        if (!h) continue;
        if (h == kFull && c.a == 255) {
            d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
            continue;
        }
        // c is the same for the whole run, so equal hits over equal bytes give the stored result.
        if (h == lastHits && std::memcmp(d, lastIn, 4) == 0) {
            std::memcpy(d, lastOut, 4);
            continue;
        }
        lastHits = h;
        std::memcpy(lastIn, d, 4);
        const float a = (c.a / 255.f) * (float(h) / kFull);
        const float da = d[3] / 255.f;
        // Source-over with straight alpha, hence the division by oa in mix. Half covered by an
        // opaque colour, an opaque pixel becomes the average of both, while a clear one takes the
        // full colour at alpha 128.
        const float oa = a + da * (1.f - a);
        auto mix = [&](std::uint8_t src, std::uint8_t dst) {
            return std::uint8_t(std::lround((src * a + dst * da * (1.f - a)) / oa));
        };
        d[0] = mix(c.r, d[0]);
        d[1] = mix(c.g, d[1]);
        d[2] = mix(c.b, d[2]);
        d[3] = std::uint8_t(std::lround(oa * 255.f));
        std::memcpy(lastOut, d, 4);
    }
}

// Blends like Rect, so a translucent colour tints the canvas and does not replace it.
void PixelCanvas::Fill(Rgba c) { Rect({0.f, 0.f}, {aspect(), 1.f}, c); }

// A sample is inside when it is inside on both axes: count per column and per row.
void PixelCanvas::Rect(glm::vec2 min, glm::vec2 max, Rgba c) {
    const Rows r = Box(min, max);
    if (r.x0 > r.x1) return;
    const auto count = [this](int pixel, float lo, float hi) {
        int n = 0;
        // The upper bound is left out, so rectangles sharing an edge do not both count a sample on
        // it.
        for (int s = pixel * kSub; s < (pixel + 1) * kSub; ++s) n += SampleAt(s) >= lo && SampleAt(s) < hi;
        return n;
    };
    std::vector<std::uint8_t> columns(size_t(r.x1 - r.x0 + 1));
    for (int x = r.x0; x <= r.x1; ++x) columns[size_t(x - r.x0)] = std::uint8_t(count(x, min.x, max.x));
    rowHits_.resize(columns.size());
    for (int y = r.y0; y <= r.y1; ++y) {
        const int rows = count(y, min.y, max.y);
        if (!rows) continue;
        for (size_t i = 0; i < columns.size(); ++i) rowHits_[i] = std::uint8_t(columns[i] * rows);
        BlendRow(y, r.x0, rowHits_.data(), int(columns.size()), c);
    }
}

void PixelCanvas::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, Rgba c) {
    Convex(
        min, max,
        [&](glm::vec2 p) {
            if (p.x < min.x || p.x >= max.x || p.y < min.y || p.y >= max.y) return false;
            // Measures from the nearest point of a box inset by radius, which rounds the corners
            // alone. The radius may be at most half the shorter side, or the inset bounds would
            // cross.
            glm::vec2 inner = glm::clamp(p, min + radius, max - radius);
            return glm::length(p - inner) <= radius;
        },
        c);
}

void PixelCanvas::Disc(glm::vec2 centre, float radius, Rgba c) { Ellipse(centre, {radius, radius}, c); }

void PixelCanvas::Ellipse(glm::vec2 centre, glm::vec2 radii, Rgba c) {
    Convex(
        centre - radii, centre + radii,
        [&](glm::vec2 p) {
            glm::vec2 d = (p - centre) / radii;
            return glm::dot(d, d) <= 1.f;
        },
        c);
}

void PixelCanvas::Ring(glm::vec2 centre, float outer, float inner, Rgba c) {
    Shape(
        centre - outer, centre + outer,
        [&](glm::vec2 p) {
            float d = glm::length(p - centre);
            return d <= outer && d >= inner;
        },
        c);
}

// Even-odd by sample rows: a sample is inside when an odd number of edge
// crossings lies to its right, that is between crossings 2k and 2k + 1 in
// order. The crossings are computed as a per-sample test would compute them.
void PixelCanvas::Polygon(const std::vector<glm::vec2>& points, Rgba c) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Rows r = Box(lo, hi);
    if (r.x0 > r.x1) return;
    const int sMin = r.x0 * kSub, sMax = (r.x1 + 1) * kSub;   // the box's sample columns [sMin, sMax)
    const float samplesPerUnit = float(height_ * kSub);
    // The first sample column at or right of x.
    const auto firstAtOrAfter = [&](float x) {
        // The formula gives a first guess; the loops then correct rounding, so that the answer
        // agrees exactly with SampleAt. The clamp cuts spans to the box.
        int s = std::clamp(int(std::ceil(x * samplesPerUnit - 0.5f)), sMin, sMax);
        while (s > sMin && SampleAt(s - 1) >= x) --s;
        while (s < sMax && SampleAt(s) < x) ++s;
        return s;
    };
    std::vector<float> crossings;
    rowHits_.assign(size_t(r.x1 - r.x0 + 1), 0);
    std::uint8_t* hits = rowHits_.data() - r.x0;
    for (int y = r.y0; y <= r.y1; ++y) {
        std::fill(rowHits_.begin(), rowHits_.end(), 0);
        bool any = false;
        for (int sy = 0; sy < kSub; ++sy) {
            const float py = SampleAt(y * kSub + sy);
            crossings.clear();
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const glm::vec2& a = points[i];
                const glm::vec2& b = points[j];
                // Testing both ends with the same comparison skips level edges, which would divide
                // by zero, and keeps the number of crossings even when a corner lies exactly on
                // the row.
                if ((a.y > py) != (b.y > py)) crossings.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
                const int s0 = firstAtOrAfter(crossings[k]), s1 = firstAtOrAfter(crossings[k + 1]);
                if (s0 >= s1) continue;
                any = true;
                const int p0 = s0 / kSub, p1 = (s1 - 1) / kSub;
                if (p0 == p1) {
                    hits[p0] = std::uint8_t(hits[p0] + (s1 - s0));
                    continue;
                }
                // The span covers the end of p0, whole pixels between and the start of p1. If kSub
                // were 4, samples 6 to 12 would add 2 to pixel 1, 4 to pixel 2 and 1 to pixel 3.
                hits[p0] = std::uint8_t(hits[p0] + (kSub - s0 % kSub));
                for (int p = p0 + 1; p < p1; ++p) hits[p] = std::uint8_t(hits[p] + kSub);
                hits[p1] = std::uint8_t(hits[p1] + ((s1 - 1) % kSub + 1));
            }
        }
        if (any) BlendRow(y, r.x0, rowHits_.data(), r.x1 - r.x0 + 1, c);
    }
}

void PixelCanvas::Band(glm::vec2 a, glm::vec2 b, float halfWidth, Rgba c) {
    // a and b must differ, since a zero length has no direction. The ends are cut square at both
    // points.
    glm::vec2 d = glm::normalize(b - a);
    glm::vec2 n(-d.y * halfWidth, d.x * halfWidth);
    Polygon({a + n, b + n, b - n, a - n}, c);
}

std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, int points, float innerRatio, float turnDeg) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : outer * innerRatio;
        // Tips and notches alternate at equal angles: five points give ten corners, 36 degrees
        // apart.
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
    // A copy, so drawing can go on without touching the sprite.
    s->rgba = rgba_;
    return s;
}

engine::SpritePtr LazySprite(std::string path, int width, int height, std::function<void(PixelCanvas&)> draw) {
    auto s = std::make_shared<engine::Sprite>();
    s->path = std::move(path);
    s->width = width;
    s->height = height;
    // Nothing is drawn until paint is called, and a further call draws afresh; whatever draw
    // refers to must live that long.
    s->paint = [width, height, draw = std::move(draw)] {
        PixelCanvas c(width, height);
        draw(c);
        return c.TakePixels();
    };
    return s;
}

}   // namespace engine
