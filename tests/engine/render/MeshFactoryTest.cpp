/*
 * Builds solids with MeshFactory and judges them by their geometry rather than by lists of
 * vertices. One helper sums a signed volume and the other pairs directed edges, and together they
 * catch holes, flipped faces and wrong sizes. The table test runs both over the basic shapes, and
 * the later tests cover planes, degenerate outlines and merged parts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265f;

// Divergence theorem: positive only when every face is wound outwards.
float SignedVolume(const Mesh& m) {
    float v = 0.f;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                        &c = m.positions[m.indices[t + 2]];
        // The triangle adds the signed volume of the tetrahedron it forms with the origin. For a
        // closed mesh the parts outside it cancel, so the mesh may lie anywhere.
        v += glm::dot(a, glm::cross(b, c)) / 6.f;
    }
    return v;
}

// Closed and consistently wound: each directed edge once, and its reverse once.
bool IsClosedAndConsistent(const Mesh& m) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) ++edges[{m.indices[t + k], m.indices[t + (k + 1) % 3]}];
    // A count of 2 means that two faces run the same way along an edge, and a missing reverse
    // means a hole. Edges are matched by index, so vertices doubled at one position would read as
    // open seams.
    for (auto& [e, n] : edges)
        if (n != 1 || !edges.count({e.second, e.first})) return false;
    // An empty mesh has no bad edge, yet must not pass as closed.
    return !edges.empty();
}

struct ShapeCase {
    const char* name;
    std::function<MeshPtr()> make;
    float volume;       // exact for flat shapes, a lower bound of the smooth ones' facets
    float tolerance;    // relative
    glm::vec3 extent;   // bounds size
};
}   // namespace

TEST(MeshFactory, SolidsAreClosedWoundOutwardsAndOfTheRightSize) {
    const std::vector<glm::vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The rounded box is a core of 1, six slabs of 0.5, twelve quarter cylinders of length 1 (0.75
    // pi) and eight corners that make one sphere. The capsule's height of 3 includes its caps,
    // which leaves a cylinder of length 2. The L covers an area of 3, so a height of 0.5 gives
    // 1.5.
    const ShapeCase cases[] = {
        {"box",
         [] {
             return MeshFactory::Box({2, 3, 4});
         },
         24.f,
         1e-4f,
         {2, 3, 4}},
        {"rounded box",
         [] {
             return MeshFactory::RoundedBox({2, 2, 2}, 0.5f, 3);
         },
         1.f + 3.f + 0.75f * kPi + 4.f / 3.f * kPi * 0.125f,
         0.04f,
         {2, 2, 2}},
        {"cylinder", [] { return MeshFactory::Cylinder(1.f, 2.f, 24); }, 2.f * kPi, 0.02f, {2, 2, 2}},
        {"cone", [] { return MeshFactory::Cone(1.f, 3.f, 24); }, kPi, 0.02f, {2, 3, 2}},
        {"sphere", [] { return MeshFactory::Sphere(1.f, 24); }, 4.f / 3.f * kPi, 0.06f, {2, 2, 2}},
        {"capsule",
         [] { return MeshFactory::Capsule(0.5f, 3.f, 16); },
         kPi * 0.25f * 2.f + 4.f / 3.f * kPi * 0.125f,
         0.06f,
         {1, 3, 1}},
        {"concave prism", [=] { return MeshFactory::Extrude(lShape, 0.5f); }, 1.5f, 1e-4f, {2, 0.5f, 2}},
        {"clockwise prism",
         [=] {
             return MeshFactory::Extrude({lShape.rbegin(), lShape.rend()}, 0.5f);
         },
         1.5f,
         1e-4f,
         {2, 0.5f, 2}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshPtr m = c.make();
        ASSERT_TRUE(m);
        EXPECT_TRUE(IsClosedAndConsistent(*m));
        // Facets cut inside the smooth surface: a 24-sided cylinder holds about 1.1% less than the
        // round one, within its 2%.
        EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance);
        glm::vec3 lo, hi;
        m->Bounds(lo, hi);
        EXPECT_NEAR(hi.x - lo.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(hi.z - lo.z, c.extent.z, 1e-3f);
        EXPECT_TRUE(m->normals.empty());
    }
}

TEST(MeshFactory, PlaneFacesUpAndColourFillsEveryVertex) {
    const MeshPtr p = MeshFactory::Plane({4, 2}, 3, glm::vec4(0, 0, 1, 1));
    // Three cells a side give 4 x 4 vertices and 3 x 3 x 2 triangles.
    EXPECT_EQ(p->positions.size(), 16u);
    EXPECT_EQ(p->triangleCount(), 18u);
    ASSERT_EQ(p->colors.size(), p->positions.size());
    for (size_t t = 0; t < p->indices.size(); t += 3) {
        const glm::vec3 &a = p->positions[p->indices[t]], &b = p->positions[p->indices[t + 1]],
                        &c = p->positions[p->indices[t + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.f);
    }
    EXPECT_TRUE(MeshFactory::Box({1, 1, 1})->colors.empty());
}

TEST(MeshFactory, DegenerateOutlinesGiveAnEmptyMesh) {
    EXPECT_EQ(MeshFactory::Extrude({{0, 0}, {1, 0}}, 1.f)->triangleCount(), 0u);
    EXPECT_EQ(MeshFactory::Extrude({{0, 0}, {1, 0}, {2, 0}, {0, 0}}, 1.f)->triangleCount(),
              0u);   // collinear, closed twice
    // A radius beyond the half size is clamped to a full round, still closed.
    EXPECT_TRUE(IsClosedAndConsistent(*MeshFactory::RoundedBox({1, 1, 1}, 5.f, 2)));
}

TEST(MeshFactory, MergeMovesPartsAndKeepsMirroredPartsOutward) {
    const MeshPtr box = MeshFactory::Box({1, 1, 1});
    const MeshPtr merged = MeshFactory::Merge({
        {box, glm::translate(glm::mat4(1.f), {3, 0, 0}), {1, 0, 0, 1}},
        {MeshFactory::Box({1, 1, 1}, glm::vec4(0, 1, 0, 1)), glm::scale(glm::mat4(1.f), {-2, 1, 1}), {}},
    });
    EXPECT_EQ(merged->positions.size(), 16u);
    // A negative scale turns the winding over. Unless Merge turned it back, the mirrored box would
    // count as -2 and the sum would be -1 instead of 3.
    EXPECT_NEAR(SignedVolume(*merged), 1.f + 2.f, 1e-4f);
    EXPECT_EQ(merged->colors[0], glm::vec4(1, 0, 0, 1));
    // The first box takes vertices 0 to 7, so index 8 is the first of the second part, which keeps
    // its own green.
    EXPECT_EQ(merged->colors[8], glm::vec4(0, 1, 0, 1));
    glm::vec3 lo, hi;
    merged->Bounds(lo, hi);
    EXPECT_NEAR(hi.x, 3.5f, 1e-5f);
    EXPECT_NEAR(lo.x, -1.f, 1e-5f);
}
