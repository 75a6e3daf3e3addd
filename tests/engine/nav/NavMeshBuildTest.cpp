// Builds and queries on island geometry, without a world.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/Terrain.h"

namespace {

using namespace engine;
using testing_support::IslandSettings;

const NavBounds kBox{{0.f, 0.f, 0.f}, {80.f, 10.f, 80.f}};

NavMeshBuildSource MeshSource(const MeshPtr& mesh, const glm::mat4& transform, int area = 0) {
    NavMeshBuildSource s;
    s.sourceMesh = mesh;
    s.transform = transform;
    s.area = area;
    return s;
}

glm::mat4 Scaled(float sx, float sz, const glm::vec3& at = glm::vec3(0.f)) {
    return glm::scale(glm::translate(glm::mat4(1.f), at), {sx, 1.f, sz});
}

// How far from `centre` the mesh reaches along direction angle a (a blocked ray's stop).
float Reach(const NavMeshBuild& m, const glm::vec3& centre, float a) {
    NavMeshHit hit;
    const glm::vec3 d(std::sin(a), 0.f, std::cos(a));
    EXPECT_TRUE(m.Raycast(centre, centre + 60.f * d, hit));
    return glm::length(glm::vec2(hit.position.x - centre.x, hit.position.z - centre.z));
}

TEST(NavMeshBuild, IslandTopIsWalkableUpToJustInsideItsEdge) {
    const auto m = NavMeshBuild::Build(IslandSettings(),
                                       {MeshSource(testing_support::IslandMesh(10.f), glm::mat4(1.f))}, kBox, nullptr);
    ASSERT_FALSE(m->empty());
    NavMeshHit hit;
    ASSERT_TRUE(m->SamplePosition({3.f, 2.f, -4.f}, hit, 2.f));
    EXPECT_NEAR(hit.position.y, 0.5f, 0.07f);
    EXPECT_NEAR(hit.position.x, 3.f, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.07f);
    // Nothing under the island's bottom cap or off its side.
    EXPECT_FALSE(m->SamplePosition({0.f, -3.f, 0.f}, hit, 1.5f));
    EXPECT_FALSE(m->SamplePosition({12.f, 0.5f, 0.f}, hit, 1.5f));
    // The search is a box; a corner of it is farther than the distance asked for.
    EXPECT_FALSE(m->SamplePosition({10.5f, 0.5f, 10.5f}, hit, 4.f));
    EXPECT_TRUE(m->SamplePosition({8.5f, 0.5f, 8.5f}, hit, 4.f));
    for (float a : {0.f, 0.7f, 2.f, 4.1f}) {
        const float r = Reach(*m, {0.f, 0.5f, 0.f}, a);
        EXPECT_GT(r, 9.5f) << a;   // the 48-gon's inner radius is 9.98
        EXPECT_LT(r, 10.f) << a;
    }
}

TEST(NavMeshBuild, RaysStopAtTheBorderAndAreaMasksSelectAreas) {
    const auto m = NavMeshBuild::Build(IslandSettings(),
                                       {MeshSource(testing_support::IslandMesh(10.f), glm::mat4(1.f))}, kBox, nullptr);
    NavMeshHit hit;
    EXPECT_FALSE(m->Raycast({-5.f, 0.5f, 0.f}, {5.f, 0.5f, 1.f}, hit, 1));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.x, 5.f, 1e-3f);
    EXPECT_TRUE(m->Raycast({0.f, 0.5f, 0.f}, {0.f, 0.5f, 20.f}, hit, 1));
    EXPECT_NEAR(hit.position.z, 9.8f, 0.25f);
    EXPECT_NEAR(hit.normal.z, -1.f, 0.1f);   // facing back into the island
    // The island is area 0 (mask bit 1); a mask without it sees no mesh at all.
    EXPECT_TRUE(m->Raycast({-5.f, 0.5f, 0.f}, {5.f, 0.5f, 0.f}, hit, 2));
    EXPECT_FALSE(m->SamplePosition({0.f, 0.5f, 0.f}, hit, 1.f, 2));
}

TEST(NavMeshBuild, PathsAreCompleteOnOneIslandAndPartialToAnother) {
    const auto island = testing_support::IslandMesh(5.f);
    const auto m = NavMeshBuild::Build(
        IslandSettings(), {MeshSource(island, glm::mat4(1.f)), MeshSource(island, Scaled(1.f, 1.f, {20.f, 0.f, 0.f}))},
        kBox, nullptr);
    NavPath path;
    ASSERT_TRUE(m->CalculatePath({-3.f, 0.5f, 0.f}, {3.f, 0.5f, 1.f}, path));
    EXPECT_EQ(path.status, NavPathStatus::PathComplete);
    ASSERT_EQ(path.corners.size(), 2u);   // straight across a convex island
    EXPECT_NEAR(path.Length(), std::sqrt(37.f), 0.05f);
    ASSERT_TRUE(m->CalculatePath({0.f, 0.5f, 0.f}, {20.f, 0.5f, 0.f}, path));
    EXPECT_EQ(path.status, NavPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 5.f);
    EXPECT_FALSE(m->CalculatePath({0.f, 0.5f, 0.f}, {40.f, 0.5f, 0.f}, path));   // nowhere near the mesh
    EXPECT_EQ(path.status, NavPathStatus::PathInvalid);
}

// The shrinking island reuses the last full build: the result must stay within
// a voxel of building it afresh, and a full build must come back once the
// scale has moved too far.
TEST(NavMeshBuild, ShrinkingReusesTheLastFullBuildWithinOneVoxel) {
    const auto island = testing_support::IslandMesh(25.f);
    const glm::vec3 pivot(3.f, 0.f, -2.f);
    const float voxel = IslandSettings().voxelSize;
    NavMeshBuildPtr previous =
        NavMeshBuild::Build(IslandSettings(), {MeshSource(island, Scaled(1.f, 1.f, pivot))}, kBox, nullptr);
    ASSERT_FALSE(previous->rescaled());
    NavBuildOptions fresh;
    fresh.rescale = false;
    bool sawFullAgain = false;
    for (float s = 0.985f; s > 0.5f; s -= 0.015f) {
        const std::vector<NavMeshBuildSource> src{MeshSource(island, Scaled(s, s * 0.999f, pivot))};
        NavMeshBuildPtr next = NavMeshBuild::Build(IslandSettings(), src, kBox, previous.get());
        const NavMeshBuildPtr full = NavMeshBuild::Build(IslandSettings(), src, kBox, nullptr, fresh);
        sawFullAgain |= !next->rescaled();
        // Two voxelisations of nearly the same outline differ by up to a voxel
        // and a bit of outline simplification at any one point; on average
        // the reused mesh sits well inside a voxel of the fresh one.
        float sum = 0.f;
        for (int i = 0; i < 32; ++i) {
            const float a = 0.19635f * float(i) + 0.1f;
            const float d =
                Reach(*next, pivot + glm::vec3(0.f, 0.5f, 0.f), a) - Reach(*full, pivot + glm::vec3(0.f, 0.5f, 0.f), a);
            EXPECT_LE(std::fabs(d), 1.5f * voxel) << "scale " << s << " direction " << i;
            sum += std::fabs(d);
        }
        EXPECT_LE(sum / 32.f, 0.5f * voxel) << "scale " << s;
        previous = std::move(next);
    }
    EXPECT_TRUE(sawFullAgain);
}

TEST(NavMeshBuild, OtherChangesBuildAfresh) {
    const auto island = testing_support::IslandMesh(10.f);
    const auto first = NavMeshBuild::Build(IslandSettings(), {MeshSource(island, glm::mat4(1.f))}, kBox, nullptr);
    struct Case {
        const char* what;
        std::vector<NavMeshBuildSource> sources;
        NavBounds box;
    };
    const Case cases[] = {
        {"rotated", {MeshSource(island, glm::rotate(glm::mat4(1.f), 0.3f, {0.f, 1.f, 0.f}))}, kBox},
        {"another mesh", {MeshSource(testing_support::IslandMesh(10.f), glm::mat4(1.f))}, kBox},
        {"a source more",
         {MeshSource(island, glm::mat4(1.f)), MeshSource(island, Scaled(0.2f, 0.2f, {0.f, 0.5f, 0.f}))},
         kBox},
        {"box moved", {MeshSource(island, Scaled(0.99f, 0.99f))}, {{8.f, 0.f, 0.f}, {80.f, 10.f, 80.f}}},
        {"clipped by the box", {MeshSource(island, Scaled(0.99f, 0.99f, {-32.f, 0.f, 0.f}))}, kBox},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(NavMeshBuild::Build(IslandSettings(), c.sources, c.box, first.get())->rescaled()) << c.what;
    EXPECT_TRUE(NavMeshBuild::Build(IslandSettings(), {MeshSource(island, Scaled(0.99f, 0.99f, {0.5f, 0.f, 0.f}))},
                                    kBox, first.get())
                    ->rescaled());
}

TEST(NavMeshBuild, BoxClipsSourcesAndTerrainsAreWalkable) {
    auto terrain = std::make_shared<TerrainData>();
    terrain->samplesX = 5;
    terrain->samplesZ = 3;
    terrain->size = {100.f, 8.f};
    terrain->heights.assign(15, 1.25f);
    NavMeshBuildSource s;
    s.shape = NavMeshBuildSourceShape::Terrain;
    s.terrain = terrain;
    s.transform = glm::translate(glm::mat4(1.f), {-50.f, 0.f, -4.f});
    const auto m = NavMeshBuild::Build(IslandSettings(), {s}, kBox, nullptr);
    NavMeshHit hit;
    ASSERT_TRUE(m->SamplePosition({30.f, 1.f, 0.f}, hit, 1.f));
    EXPECT_NEAR(hit.position.y, 1.25f, 0.07f);
    EXPECT_FALSE(m->SamplePosition({45.f, 1.25f, 0.f}, hit, 1.f));   // beyond the box's side at x = 40
    EXPECT_NEAR(Reach(*m, {0.f, 1.25f, 0.f}, 1.5708f), 40.f, 0.25f);
}

}   // namespace

namespace {

// The row rasteriser for flat triangles must voxelise exactly as Recast does.
TEST(NavMeshBuild, FlatRasteriserMatchesRecasts) {
    struct Case {
        float radius;
        glm::vec3 at;
        float sx, sz;
    };
    const Case cases[] = {{10.f, {0.f, 0.f, 0.f}, 1.f, 1.f},
                          {7.3f, {3.07f, 0.33f, -5.51f}, 0.93f, 1.21f},
                          {2.f, {-30.f, -2.f, 31.f}, 1.f, 1.f}};
    NavBuildOptions recast;
    recast.flatRasterizer = false;
    for (const Case& c : cases) {
        const std::vector<NavMeshBuildSource> src{
            MeshSource(testing_support::IslandMesh(c.radius), Scaled(c.sx, c.sz, c.at))};
        const auto ours = NavMeshBuild::Build(IslandSettings(), src, kBox, nullptr);
        const auto theirs = NavMeshBuild::Build(IslandSettings(), src, kBox, nullptr, recast);
        ASSERT_EQ(ours->polygonCount(), theirs->polygonCount()) << c.radius;
        for (int i = 0; i < 24; ++i) {
            const float a = 0.2618f * float(i) + 0.05f;
            EXPECT_NEAR(Reach(*ours, c.at + glm::vec3(0.f, 0.5f, 0.f), a),
                        Reach(*theirs, c.at + glm::vec3(0.f, 0.5f, 0.f), a), 1e-3f)
                << c.radius << " direction " << i;
        }
    }
}

}   // namespace
