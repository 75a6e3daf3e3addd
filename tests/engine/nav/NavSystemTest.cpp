// The build service in a world: data added and removed, synchronous and
// asynchronous updates landing at the start of a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavSystem.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// Checks when a built mesh starts and stops answering a world's queries. The tests build flat
// islands whose tops lie at y 0.5 into a NavMeshData, add it to the world's NavSystem and probe
// points at that height. Probe points are chosen by island radius, so a hit or a miss tells which
// build is answering. Data must be both built and added before it serves, in either order, and an
// asynchronous build also needs frames to run before it lands.
std::vector<NavMeshBuildSource> Island(float radius) {
    NavMeshBuildSource s;
    s.sourceMesh = testing_support::IslandMesh(radius);
    return {s};
}

const NavBounds kBox{{0.f, 0.f, 0.f}, {80.f, 10.f, 80.f}};

// The 0.5 search distance is the tolerance of every probe: a point farther than that outside an
// island's edge counts as off it.
bool OnMesh(const NavSystem& nav, const glm::vec3& p) {
    NavMeshHit hit;
    return nav.SamplePosition(p, hit, 0.5f);
}

TEST(NavSystem, AddedDataServesQueriesUntilRemoved) {
    testing_support::TestWorld tw;
    NavSystem& nav = NavSystem::Of(tw.world);
    EXPECT_EQ(&nav, &NavSystem::Of(tw.world));
    auto data = std::make_shared<NavMeshData>();
    const auto settings = NavSystem::GetSettingsByID(0);
    ASSERT_TRUE(nav.UpdateNavMeshData(data, settings, Island(6.f), kBox));
    EXPECT_FALSE(OnMesh(nav, {0.f, 0.5f, 0.f}));   // built but not added
    NavMeshDataInstance instance = nav.AddNavMeshData(data);
    EXPECT_TRUE(OnMesh(nav, {0.f, 0.5f, 0.f}));
    NavPath path;
    EXPECT_TRUE(nav.CalculatePath({-3.f, 0.5f, 0.f}, {3.f, 0.5f, 0.f}, path));
    nav.RemoveNavMeshData(instance);
    // Removal also invalidates the caller's handle, so it cannot be taken for live data
    // afterwards.
    EXPECT_FALSE(instance.valid());
    EXPECT_FALSE(OnMesh(nav, {0.f, 0.5f, 0.f}));
    EXPECT_FALSE(nav.CalculatePath({-3.f, 0.5f, 0.f}, {3.f, 0.5f, 0.f}, path));
}

// With a worker or without one (the browser build has no threads), the same
// meshes land at the same frame.
TEST(NavSystem, AsynchronousUpdatesLandInOrderAtTheStartOfTheNextFrame) {
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "on the worker" : "on the main thread");
        if (threaded && !NavSystem().threaded()) continue;   // this build has no threads
        testing_support::TestWorld tw;
        NavSystem& nav = NavSystem::Of(tw.world);
        nav.SetThreaded(threaded);
        auto data = std::make_shared<NavMeshData>();
        const auto settings = NavSystem::GetSettingsByID(0);
        nav.UpdateNavMeshData(data, settings, Island(10.f), kBox);
        nav.AddNavMeshData(data);
        tw.Frames(1);

        auto first = nav.UpdateNavMeshDataAsync(data, settings, Island(8.f), kBox);
        auto second = nav.UpdateNavMeshDataAsync(data, settings, Island(4.f), kBox);
        EXPECT_FALSE(first->isDone());
        EXPECT_TRUE(nav.building());
        // x = 9 is on the radius 10 island but a full unit outside the radius 8 one, so a hit
        // means neither queued build has landed.
        EXPECT_TRUE(OnMesh(nav, {9.f, 0.5f, 0.f}));   // the old mesh until the frame ends
        const auto version = nav.meshVersion();
        tw.Frames(1);
        EXPECT_TRUE(first->isDone());
        EXPECT_TRUE(second->isDone());
        EXPECT_FALSE(nav.building());
        EXPECT_NE(nav.meshVersion(), version);
        // x = 6 lies inside radius 8 but two units outside radius 4, so this would hit if the
        // first build had landed last.
        EXPECT_FALSE(OnMesh(nav, {6.f, 0.5f, 0.f}));   // the second build is the one that stays
        EXPECT_TRUE(OnMesh(nav, {3.f, 0.5f, 0.f}));
    }
}

TEST(NavSystem, OutsideDeterministicModeTheFrameDoesNotWaitButTheBuildLands) {
    testing_support::TestWorld tw;
    NavSystem& nav = NavSystem::Of(tw.world);
    nav.SetDeterministic(false);
    auto data = std::make_shared<NavMeshData>();
    // Added while still empty: the finished build has to show up through this registration,
    // without a second add.
    nav.AddNavMeshData(data);
    auto op = nav.UpdateNavMeshDataAsync(data, NavSystem::GetSettingsByID(0), Island(20.f), kBox);
    tw.Frames(1);
    // A wall-clock limit, since the number of frames the build takes is not fixed here; it keeps a
    // build that never lands from hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!op->isDone() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Sleeping alone would not finish the operation, because results land at the start of a
        // frame.
        tw.Frames(1);
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(OnMesh(nav, {15.f, 0.5f, 0.f}));
}

TEST(NavSystem, TheNewestAddedDataServesQueries) {
    testing_support::TestWorld tw;
    NavSystem& nav = NavSystem::Of(tw.world);
    auto big = std::make_shared<NavMeshData>(), small = std::make_shared<NavMeshData>();
    const auto settings = NavSystem::GetSettingsByID(0);
    nav.UpdateNavMeshData(big, settings, Island(10.f), kBox);
    nav.UpdateNavMeshData(small, settings, Island(3.f), kBox);
    nav.AddNavMeshData(big);
    NavMeshDataInstance s = nav.AddNavMeshData(small);
    // x = 6 is on the big island and three units off the small one: a miss shows that queries do
    // not fall back to older data.
    EXPECT_FALSE(OnMesh(nav, {6.f, 0.5f, 0.f}));
    nav.RemoveNavMeshData(s);
    EXPECT_TRUE(OnMesh(nav, {6.f, 0.5f, 0.f}));
}

}   // namespace
