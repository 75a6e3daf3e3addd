/*
 * Builds solids out of coloured triangles and gathers them in one mesh. Each shape sends its
 * points through Vertex, which applies the current transform and returns an index, and then joins
 * those indices with Tri or Quad. Shapes append to the same arrays, so each remembers where its
 * own vertices begin, and a transform affects only the vertices added while it is set. Tri settles
 * the winding from the stored normals, so the shapes need correct outward normals but not a
 * careful corner order. Build hands out a copy of what has been gathered.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {
constexpr float kTau = glm::two_pi<float>();
}

// Reads 0xRRGGBB: 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0.
glm::vec4 Colour(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}

uint32_t MeshBuilder::Vertex(glm::vec3 p, glm::vec3 n, glm::vec4 c) {
    glm::vec3 wp = glm::vec3(transform_ * glm::vec4(p, 1.f));
    // The inverse transpose keeps normals at right angles to the surface under uneven scale, where
    // the plain matrix would tilt them. Taking the 3x3 part drops the translation.
    glm::vec3 wn = glm::mat3(glm::transpose(glm::inverse(transform_))) * n;
    float len = glm::length(wn);
    mesh_.positions.push_back(wp);
    // A zero normal cannot be normalised, so it becomes straight up.
    mesh_.normals.push_back(len > 0.f ? wn / len : glm::vec3(0.f, 1.f, 0.f));
    mesh_.colors.push_back(c);
    return uint32_t(mesh_.positions.size() - 1);
}

// Winding is chosen from the geometry: a triangle whose face normal points
// away from its vertices' normals is flipped, so every solid is
// counter-clockwise from outside whatever the transform's handedness.
void MeshBuilder::Tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& P = mesh_.positions;
    glm::vec3 face = glm::cross(P[b] - P[a], P[c] - P[a]);
    // The sum points the same way as the average, and only its sign against the face matters.
    glm::vec3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    if (glm::dot(face, n) < 0.f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must go round the edge in order, either way, because the split runs from a to c.
void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
}

void MeshBuilder::Ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::vec4 colour, int segments, int rings) {
    uint32_t base = uint32_t(mesh_.positions.size());
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings) * glm::pi<float>();
        // The last column repeats the first position, so every row holds segments + 1 vertices;
        // the index sums below count on that.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments) * kTau;
            glm::vec3 unit(std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u));
            // Dividing by the radii gives the true ellipsoid normal, which leans towards the short
            // axis. Vertex brings it to unit length; no radius may be zero.
            Vertex(centre + unit * radii, unit / radii, colour);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t i0 = base + r * (segments + 1) + s, i1 = i0 + 1, i2 = i0 + segments + 1, i3 = i2 + 1;
            // At each pole a whole row shares one point, so one triangle of the cell there would
            // have no area and is left out. With 8 segments and 4 rings, 48 triangles remain.
            if (r > 0) Tri(i0, i1, i3);
            if (r < rings - 1) Tri(i0, i3, i2);
        }
}

// Each face is a grid whose lines sit at the rounding's start and along it;
// every grid point on the box surface is pulled onto the box shrunk by the
// radius, plus the radius along the offset: flat faces, quarter-round edges.
void MeshBuilder::RoundedBox(glm::vec3 centre, glm::vec3 halfSize, float radius, glm::vec4 colour, int steps) {
    // A radius above the smallest half size would turn the inner box inside out.
    radius = std::min(radius, std::min(halfSize.x, std::min(halfSize.y, halfSize.z)));
    const glm::vec3 inner = halfSize - radius;
    // With half size 1, radius 0.25 and 2 steps the lines lie at -1, -0.875, -0.75, 0.75, 0.875
    // and 1; the wide middle gap is the flat part. The division needs at least one step.
    auto lines = [&](int k) {
        std::vector<float> v;
        for (int m = 0; m <= steps; ++m) v.push_back(-halfSize[k] + radius * float(m) / float(steps));
        for (int m = 0; m <= steps; ++m) v.push_back(inner[k] + radius * float(m) / float(steps));
        return v;
    };
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2, ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const float sign = face % 2 ? -1.f : 1.f;
        const std::vector<float> us = lines(ua), vs = lines(va);
        const uint32_t base = uint32_t(mesh_.positions.size());
        for (float v : vs)
            for (float u : us) {
                glm::vec3 p(0.f);
                p[axis] = sign * halfSize[axis];
                p[ua] = u;
                p[va] = v;
                glm::vec3 core = glm::clamp(p, -inner, inner);
                // For half size 1 and radius 0.25 the corner (1, 1, 1) has its core at 0.75 on
                // each axis. The normal is then 0.577 per axis, and the point is pulled in to
                // about 0.894.
                glm::vec3 d = p - core;
                glm::vec3 nrm = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.f);
                // With radius 0 the point is its own core and gives no direction, so the face's
                // axis serves as the normal.
                if (nrm == glm::vec3(0.f)) nrm[axis] = sign;
                Vertex(centre + core + nrm * radius, nrm, colour);
            }
        const uint32_t nu = uint32_t(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (uint32_t i = 0; i + 1 < nu; ++i) {
                uint32_t a = base + j * nu + i;
                // When the radius equals the half size, the two middle lines fall together at 0.
                if ((i == uint32_t(steps) && us[i] == us[i + 1]) || (j == uint32_t(steps) && vs[j] == vs[j + 1]))
                    continue;   // no rounding on a thin axis: the flat cell has no width
                Quad(a, a + 1, a + nu + 1, a + nu);
            }
    }
}

void MeshBuilder::Box(glm::vec3 centre, glm::vec3 h, glm::vec4 colour) {
    for (int face = 0; face < 6; ++face) {
        int axis = face / 2;
        float sign = face % 2 ? -1.f : 1.f;
        int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        glm::vec3 nrm(0.f);
        nrm[axis] = sign;
        // Every face gets four vertices of its own, 24 in all, because a shared corner would have
        // to share its normal and blur the edges.
        uint32_t idx[4];
        const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            glm::vec3 p(0.f);
            p[axis] = sign * h[axis];
            p[ua] = us[k] * h[ua];
            p[va] = vs[k] * h[va];
            idx[k] = Vertex(centre + p, nrm, colour);
        }
        Quad(idx[0], idx[1], idx[2], idx[3]);
    }
}

void MeshBuilder::Cylinder(glm::vec3 a, glm::vec3 b, float rA, float rB, glm::vec4 colour, int segments, bool caps) {
    glm::vec3 axis = b - a;
    float len = glm::length(axis);
    // Coinciding ends give no axis to build around, so nothing is added.
    if (len <= 0.f) return;
    glm::vec3 w = axis / len;
    // The helper must not be near parallel to the axis, or the cross product would shrink towards
    // zero; a steep axis takes x instead of y.
    glm::vec3 helper = std::abs(w.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(helper, w)), v = glm::cross(w, u);
    // Tilts the side normals towards the narrower end: radii 1 and 0 over length 1 give a slope of
    // 1, so they lean 45 degrees towards b.
    float slope = (rA - rB) / len;
    uint32_t base = uint32_t(mesh_.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float t = float(s) / float(segments) * kTau;
        glm::vec3 dir = u * std::cos(t) + v * std::sin(t);
        glm::vec3 nrm = glm::normalize(dir + w * slope);
        Vertex(a + dir * rA, nrm, colour);
        Vertex(b + dir * rB, nrm, colour);
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t i = base + 2 * s;
        // At a tip the upper vertices coincide, so one triangle per segment is enough.
        if (rB > 0.f) Quad(i, i + 2, i + 3, i + 1);
        else Tri(i, i + 2, i + 1);
    }
    if (!caps) return;
    for (int end = 0; end < 2; ++end) {
        float r = end ? rB : rA;
        if (r <= 0.f) continue;
        glm::vec3 c = end ? b : a, nrm = end ? w : -w;
        // Caps repeat the rim vertices because their normals point along the axis and not outward.
        uint32_t mid = Vertex(c, nrm, colour);
        uint32_t first = uint32_t(mesh_.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float t = float(s) / float(segments) * kTau;
            Vertex(c + (u * std::cos(t) + v * std::sin(t)) * r, nrm, colour);
        }
        for (int s = 0; s < segments; ++s) Tri(mid, first + s, first + s + 1);
    }
}

void MeshBuilder::Torus(glm::vec3 centre, float R, float r, glm::vec4 colour, int segments, int sides) {
    uint32_t base = uint32_t(mesh_.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float u = float(s) / float(segments) * kTau;
        glm::vec3 dir(std::cos(u), 0.f, std::sin(u));
        for (int k = 0; k <= sides; ++k) {
            float t = float(k) / float(sides) * kTau;
            // The tube's circle is spanned by the outward direction and y, so the torus lies flat
            // around the y axis.
            glm::vec3 nrm = dir * std::cos(t) + glm::vec3(0, std::sin(t), 0);
            Vertex(centre + dir * R + nrm * r, nrm, colour);
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            // Each step round the ring adds sides + 1 vertices, so b is the same tube point one
            // step further on.
            uint32_t a = base + s * (sides + 1) + k, b = a + sides + 1;
            Quad(a, b, b + 1, a + 1);
        }
}

// The outline lies in x and z, is closed from the last point to the first, and needs at least
// three points. Caps fan out from the origin, so every outline edge must be visible from there.
void MeshBuilder::Prism(const std::vector<glm::vec2>& outline, float y0, float y1, glm::vec4 colour, bool top,
                        bool sides, bool bottom) {
    const size_t n = outline.size();
    if (n < 3) return;
    for (int cap = 0; cap < 2; ++cap) {
        if ((cap == 0 && !top) || (cap == 1 && !bottom)) continue;
        float y = cap == 0 ? y1 : y0;
        glm::vec3 nrm(0.f, cap == 0 ? 1.f : -1.f, 0.f);
        uint32_t mid = Vertex({0.f, y, 0.f}, nrm, colour);
        uint32_t first = uint32_t(mesh_.positions.size());
        for (auto& p : outline) Vertex({p.x, y, p.y}, nrm, colour);
        for (size_t i = 0; i < n; ++i) Tri(mid, first + uint32_t(i), first + uint32_t((i + 1) % n));
    }
    if (!sides) return;
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        glm::vec2 e = b - a;
        glm::vec3 nrm = glm::normalize(glm::vec3(e.y, 0.f, -e.x));
        // a + b points from the origin to the edge's middle, which makes the outward test work for
        // outlines given in either direction.
        if (glm::dot(glm::vec2(nrm.x, nrm.z), a + b) < 0.f) nrm = -nrm;   // outward from the centre
        uint32_t i0 = Vertex({a.x, y0, a.y}, nrm, colour), i1 = Vertex({b.x, y0, b.y}, nrm, colour);
        uint32_t i2 = Vertex({b.x, y1, b.y}, nrm, colour), i3 = Vertex({a.x, y1, a.y}, nrm, colour);
        Quad(i0, i1, i2, i3);
    }
}

void MeshBuilder::Ring(glm::vec3 centre, float outer, float inner, glm::vec4 colour, int segments) {
    glm::vec3 up(0.f, 1.f, 0.f);
    uint32_t base = uint32_t(mesh_.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float t = float(s) / float(segments) * kTau;
        glm::vec3 d(std::cos(t), 0.f, std::sin(t));
        // All normals face up, so the ring is a flat, one-sided strip of outer and inner pairs.
        Vertex(centre + d * outer, up, colour);
        Vertex(centre + d * inner, up, colour);
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t i = base + 2 * s;
        if (inner > 0.f) Quad(i, i + 2, i + 3, i + 1);
        else Tri(i, i + 2, i + 1);
    }
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    Tri(Vertex(a, n, colour), Vertex(b, n, colour), Vertex(c, n, colour));
    // The back has its own vertices with the opposite normal, so the triangle is lit and wound
    // correctly from both sides.
    Tri(Vertex(a, -n, colour), Vertex(c, -n, colour), Vertex(b, -n, colour));
}

// The mesh is copied, so shapes added later do not change one already handed out.
engine::MeshPtr MeshBuilder::Build() const { return std::make_shared<engine::Mesh>(mesh_); }

}   // namespace engine
