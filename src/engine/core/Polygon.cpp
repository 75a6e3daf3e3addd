/*
 * Turns a raw outline into triangle indices in two steps. CleanOutline drops repeated points and
 * makes the winding counter-clockwise, and Triangulate then cuts off one convex corner at a time.
 * Triangulate relies on that winding, since its corner and containment tests take a positive cross
 * product to mean inside.
 */
#include "engine/core/Polygon.h"

#include <algorithm>
#include <cmath>

namespace engine::polygon {
namespace {

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear that merely
// touches another vertex is refused.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return d1 >= 0.f && d2 >= 0.f && d3 >= 0.f;
}

}   // namespace

// Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and gives 1.
float SignedArea(const std::vector<glm::vec2>& poly) {
    float a = 0.f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 &p = poly[i], &q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

std::vector<glm::vec2> CleanOutline(const std::vector<glm::vec2>& outline) {
    std::vector<glm::vec2> poly;
    for (const glm::vec2& p : outline)
        if (poly.empty() || glm::distance(p, poly.back()) > 1e-5f) poly.push_back(p);
    while (poly.size() > 1 && glm::distance(poly.front(), poly.back()) <= 1e-5f) poly.pop_back();
    if (poly.size() < 3 || std::abs(SignedArea(poly)) < 1e-8f) return {};
    if (SignedArea(poly) < 0.f) std::reverse(poly.begin(), poly.end());
    return poly;
}

std::vector<int> Triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<int> left(poly.size()), out;
    for (size_t i = 0; i < poly.size(); ++i) left[i] = int(i);
    size_t guard = 0;
    // Each pass removes one corner, and the guard bounds the passes.
    while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Zero is skipped too, so a corner on a straight line never becomes a flat ear.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0.f) continue;   // reflex corner
            bool blocked = false;
            for (int k : left)
                if (k != ia && k != ib && k != ic && InTriangle(poly[k], a, b, c)) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + std::ptrdiff_t(i));
            clipped = true;
            break;
        }
        if (!clipped) break;   // self-intersecting outline: keep what was clipped, fan the rest
    }
    // Normally three indices are left here and this adds the last triangle; fewer than three add
    // nothing.
    for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

}   // namespace engine::polygon
