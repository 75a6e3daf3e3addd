/*
 * Turns shape parameters into indexed triangle meshes. A shape feeds its corner points to a local
 * Builder, which gives coinciding points one index, orients triangles by an outward hint and hands
 * the mesh over in Finish. Round shapes are written as a profile of radius against height that
 * Lathe revolves, and the plain box is a rounded box of radius zero. Merge stands apart: it joins
 * finished meshes without welding them.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Polygon.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects welded vertices and outward-wound triangles.
class Builder {
public:
    // Returns the index of a point, adding it on first sight. Coordinates are compared in steps of
    // 0.00001, so x = 0.5 and x = 0.500001 both give 50000 and share a vertex, which keeps the
    // position that came first.
    std::uint32_t Vertex(const glm::vec3& p) {
        // Quantised so that points computed two ways on a shared edge weld.
        const auto key = std::make_tuple(std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f));
        auto [it, added] = index_.try_emplace(key, std::uint32_t(mesh_.positions.size()));
        if (added) mesh_.positions.push_back(p);
        return it->second;
    }
    // Wound so that the face normal agrees with `outward`; slivers are dropped.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        // Welding can merge corners, as at the pole of a lathe, where a quad shrinks to one
        // triangle.
        if (a == b || b == c || a == c) return;
        const auto& P = mesh_.positions;
        const glm::vec3 n = glm::cross(P[b] - P[a], P[c] - P[a]);
        // n is twice the triangle's area long, so this drops areas below about 5e-8.
        if (glm::dot(n, n) < 1e-14f) return;
        if (glm::dot(n, outward) < 0.f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // The corners must follow the rim, in either direction, since the quad is cut along a-c and
    // both halves are turned by the hint.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // Moves the mesh out, so it has to be the last call on a builder.
    MeshPtr Finish(const MeshFactory::Color& color) {
        if (color) mesh_.colors.assign(mesh_.positions.size(), *color);
        return std::make_shared<Mesh>(std::move(mesh_));
    }

private:
    Mesh mesh_;
    std::map<std::tuple<long, long, long>, std::uint32_t> index_;
};

// Revolves a profile of (radius, y) points, bottom to top, about the y axis.
MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments, const MeshFactory::Color& color) {
    segments = std::max(segments, 3);
    Builder b;
    std::vector<std::vector<std::uint32_t>> rings;
    for (const glm::vec2& p : profile) {
        std::vector<std::uint32_t> ring;
        for (int i = 0; i < segments; ++i) {
            const float a = 2.f * kPi * float(i) / float(segments);
            ring.push_back(b.Vertex({p.x * std::sin(a), p.y, p.x * std::cos(a)}));   // a radius of 0 welds into a pole
        }
        rings.push_back(std::move(ring));
    }
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        const glm::vec2 d = profile[r + 1] - profile[r];
        // For a wall, d = (0, h) gives (h, 0), straight away from the axis; for a bottom cap, d =
        // (r, 0) gives (0, -r), straight down.
        const glm::vec2 out2{d.y, -d.x};   // right of the upward profile: away from the axis
        for (int i = 0; i < segments; ++i) {
            const int j = (i + 1) % segments;
            const float a = 2.f * kPi * (float(i) + 0.5f) / float(segments);
            const glm::vec3 out{std::sin(a) * out2.x, out2.y, std::cos(a) * out2.x};
            b.Quad(rings[r][i], rings[r][j], rings[r + 1][j], rings[r + 1][i], out);
        }
    }
    return b.Finish(color);
}

}   // namespace

MeshPtr MeshFactory::Box(const glm::vec3& size, Color color) { return RoundedBox(size, 0.f, 1, color); }

// Lays a grid over the six faces of the sharp box and pulls its points onto the rounded surface.
// Neighbouring faces compute the same points along their shared edges, and Vertex welds them.
MeshPtr MeshFactory::RoundedBox(const glm::vec3& size, float radius, int segments, Color color) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // A larger radius would make inner negative and cross the bounds of the clamp in place.
    radius = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
    segments = radius > 0.f ? std::max(segments, 1) : 0;
    const glm::vec3 inner = half - radius;
    // Grid coordinates along each axis: the flat middle plus the rounded bands.
    auto coords = [&](float h, float in) {
        // Cosine spacing runs from -h to -in, and the mirrored half follows. With h = 1, radius
        // 0.25 and one segment this gives -1, -0.75, 0.75, 1; without rounding just -h and h.
        std::vector<float> c;
        for (int j = 0; j <= segments; ++j)
            c.push_back(-in - radius * std::cos(0.5f * kPi * float(j) / float(std::max(segments, 1))));
        if (segments == 0) c = {-h};
        for (int j = int(c.size()) - 1; j >= 0; --j) c.push_back(-c[size_t(j)]);
        return c;
    };
    const std::vector<float> axes[3] = {coords(half.x, inner.x), coords(half.y, inner.y), coords(half.z, inner.z)};
    Builder b;
    // Steps out by radius from the nearest point of the inner box. Points above the flat middle
    // are already that far away and stay put; without rounding the distance is zero and q is
    // returned as it is.
    auto place = [&](glm::vec3 q) {
        const glm::vec3 in = glm::clamp(q, -inner, inner);
        const glm::vec3 d = q - in;
        const float len = glm::length(d);
        return len > 1e-6f ? in + d * (radius / len) : q;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto &cu = axes[u], &cv = axes[v];
            glm::vec3 normal(0.f);
            normal[axis] = sign;
            for (size_t i = 0; i + 1 < cu.size(); ++i)
                for (size_t j = 0; j + 1 < cv.size(); ++j) {
                    std::uint32_t corner[4];
                    const size_t di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
                    for (int k = 0; k < 4; ++k) {
                        glm::vec3 q;
                        q[axis] = sign * half[axis];
                        q[u] = cu[i + di[k]];
                        q[v] = cv[j + dj[k]];
                        corner[k] = b.Vertex(place(q));
                    }
                    // The flat face normal serves the rounded cells too, because a face covers its
                    // bands just up to halfway round the bend, well short of a right angle.
                    b.Quad(corner[0], corner[1], corner[2], corner[3], normal);
                }
        }
    return b.Finish(color);
}

MeshPtr MeshFactory::Cylinder(float radius, float height, int segments, Color color) {
    const float h = height * 0.5f;
    return Lathe({{0.f, -h}, {radius, -h}, {radius, h}, {0.f, h}}, segments, color);
}

MeshPtr MeshFactory::Cone(float radius, float height, int segments, Color color) {
    const float h = height * 0.5f;
    return Lathe({{0.f, -h}, {radius, -h}, {0.f, h}}, segments, color);
}

MeshPtr MeshFactory::Sphere(float radius, int segments, Color color) {
    // At this height the straight part is zero. With 12 segments there are 3 latitude steps per
    // hemisphere, 6 from pole to pole.
    return Capsule(radius, 2.f * radius, segments, color);
}

MeshPtr MeshFactory::Capsule(float radius, float height, int segments, Color color) {
    segments = std::max(segments, 4);
    // Half the length of the cylinder between the hemispheres: radius 0.5 and height 2 give 0.5,
    // with the poles at -1 and 1. A height below twice the radius yields a sphere.
    const float straight = std::max(0.f, height * 0.5f - radius);
    const int steps = std::max(1, segments / 4);   // latitude steps per hemisphere
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= steps; ++k) {
        const float a = 0.5f * kPi * float(k) / float(steps);
        profile.push_back({radius * std::sin(a), -straight - radius * std::cos(a)});
    }
    // Without a straight part both hemispheres end on the same equator, so its ring is left out
    // here.
    for (int k = straight > 0.f ? 0 : 1; k <= steps; ++k) {
        const float a = 0.5f * kPi * float(k) / float(steps);
        profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
    }
    return Lathe(profile, segments, color);
}

MeshPtr MeshFactory::Plane(const glm::vec2& size, int subdivisions, Color color) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    auto at = [&](int i, int j) {
        return b.Vertex(
            {size.x * (float(i) / float(subdivisions) - 0.5f), 0.f, size.y * (float(j) / float(subdivisions) - 0.5f)});
    };
    for (int i = 0; i < subdivisions; ++i)
        for (int j = 0; j < subdivisions; ++j)
            b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), {0.f, 1.f, 0.f});
    return b.Finish(color);
}

MeshPtr MeshFactory::Extrude(const std::vector<glm::vec2>& outline, float height, Color color) {
    const std::vector<glm::vec2> poly = polygon::CleanOutline(outline);
    if (poly.empty()) {
        Log::Warning(
            "[MeshFactory] Extrude needs an outline of at least three points enclosing an area; got an empty mesh");
        return std::make_shared<Mesh>();
    }
    // A negative height extrudes downwards, with the top at y = 0.
    const float y0 = std::min(0.f, height), y1 = std::max(0.f, height);
    Builder b;
    std::vector<std::uint32_t> lo, hi;
    for (const glm::vec2& p : poly) {
        lo.push_back(b.Vertex({p.x, y0, p.y}));
        hi.push_back(b.Vertex({p.x, y1, p.y}));
    }
    for (size_t i = 0; i < poly.size(); ++i) {
        const size_t j = (i + 1) % poly.size();
        const glm::vec2 e = poly[j] - poly[i];   // counter-clockwise in (x, z): outside is to the right
        b.Quad(lo[i], lo[j], hi[j], hi[i], {e.y, 0.f, -e.x});
    }
    const std::vector<int> tris = polygon::Triangulate(poly);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        b.Triangle(hi[size_t(tris[t])], hi[size_t(tris[t + 1])], hi[size_t(tris[t + 2])], {0.f, 1.f, 0.f});
        b.Triangle(lo[size_t(tris[t])], lo[size_t(tris[t + 1])], lo[size_t(tris[t + 2])], {0.f, -1.f, 0.f});
    }
    return b.Finish(color);
}

MeshPtr MeshFactory::Merge(const std::vector<Part>& parts) {
    auto out = std::make_shared<Mesh>();
    // Normals are all or nothing: mixing would leave parts unlit, so without
    // them everywhere the merged mesh is shaded flat.
    bool allNormals = !parts.empty();
    // Null parts have no say; one mesh lacking normals turns them off for the whole result.
    for (const Part& p : parts) allNormals &= !p.mesh || p.mesh->normals.size() == p.mesh->positions.size();
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        const auto base = std::uint32_t(out->positions.size());
        // The inverse transpose keeps normals at right angles to their surface under uneven
        // scaling, where the plain matrix would tilt them.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        for (size_t i = 0; i < m.positions.size(); ++i) {
            out->positions.push_back(glm::vec3(p.transform * glm::vec4(m.positions[i], 1.f)));
            out->colors.push_back(i < m.colors.size() ? m.colors[i] : p.fill);
            if (allNormals) out->normals.push_back(glm::normalize(normalMatrix * m.normals[i]));
        }
        // A mirroring matrix has a negative determinant and turns triangles inside out; swapping
        // two indices restores the outward winding.
        const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0.f;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            out->indices.push_back(base + m.indices[t]);
            out->indices.push_back(base + m.indices[t + (mirrored ? 2 : 1)]);
            out->indices.push_back(base + m.indices[t + (mirrored ? 1 : 2)]);
        }
    }
    return out;
}

}   // namespace engine
