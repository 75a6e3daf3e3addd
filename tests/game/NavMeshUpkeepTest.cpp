// The arena's navigation mesh kept up to date while the island shrinks:
// tagged sources, the build box, and the rebuild cadence that the cars
// controller steers through disableDymicNavMesh.
#include <gtest/gtest.h>

#include <chrono>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/Terrain.h"
#include "engine/render/MeshFactory.h"
#include "game/LocalNavMeshBuilder.h"
#include "game/NavMeshSourceTag.h"
#include "support/TestWorld.h"

namespace {

using engine::Node;

Node* TaggedIsland(engine::World& w, const char* name, float radius, const glm::vec3& at, Node* parent = nullptr) {
    Node* n = w.CreateNode(name, parent);
    n->SetLocalPosition(at);
    n->AddComponent<engine::MeshFilter>()->mesh = testing_support::IslandMesh(radius);
    n->AddComponent<NavMeshSourceTag>();
    return n;
}

bool OnMesh(engine::World& w, const glm::vec3& p) {
    engine::NavMeshHit hit;
    return engine::NavSystem::Of(w).SamplePosition(p, hit, 0.5f);
}

struct Arena : testing_support::TestWorld {
    Node* map = TaggedIsland(world, "Map", 10.f, {0.f, 0.f, 0.f});
    LocalNavMeshBuilder* builder = map->AddComponent<LocalNavMeshBuilder>();
};

TEST(LocalNavMeshBuilder, EnablingBuildsAtOnceAndDisablingRemovesTheMesh) {
    Arena a;
    EXPECT_TRUE(a.builder->m_Tracked == a.map);
    ASSERT_TRUE(a.builder->m_NavMesh && a.builder->m_NavMesh->mesh());
    EXPECT_TRUE(OnMesh(a.world, {5.f, 0.5f, 0.f}));   // before any frame
    a.builder->SetEnabled(false);
    EXPECT_FALSE(a.builder->m_Instance.valid());
    EXPECT_FALSE(OnMesh(a.world, {5.f, 0.5f, 0.f}));
}

TEST(LocalNavMeshBuilder, RebuildsOnlyWhenClearedAndOncePerInterval) {
    Arena a;
    a.Frames(1);   // the first pass rebuilds at once and sets the flag
    const auto first = a.builder->m_Operation;
    ASSERT_TRUE(first);
    EXPECT_TRUE(a.builder->disableDymicNavMesh);

    a.Seconds(5.0);
    EXPECT_EQ(a.builder->m_Operation, first);   // flag set: nothing, however long

    a.builder->disableDymicNavMesh = false;   // the interval passed long ago: the next pass rebuilds
    a.Frames(1);
    const auto second = a.builder->m_Operation;
    EXPECT_NE(second, first);
    EXPECT_TRUE(a.builder->disableDymicNavMesh);

    a.builder->updateTimeDuration = 0.75f;
    for (int frame = 0; frame < 60; ++frame) {   // cleared every frame, as while the map shrinks
        a.builder->disableDymicNavMesh = false;
        a.Frames(1);
        if (a.builder->m_Operation != second) {
            EXPECT_NEAR(frame / 60.0, 0.75, 2.0 / 60.0);
            EXPECT_TRUE(a.builder->disableDymicNavMesh);
            return;
        }
    }
    ADD_FAILURE() << "no rebuild within a second of clearing the flag";
}

// When builds take longer than frames (the windowed game), a pass waits for
// the running build: a new one starts only after the last has landed.
TEST(LocalNavMeshBuilder, NeverStartsARebuildWhileTheLastIsRunning) {
    if (!engine::NavSystem().threaded()) GTEST_SKIP() << "without threads a rebuild lands before the next frame";
    Arena a;
    engine::NavSystem::Of(a.world).SetDeterministic(false);
    a.builder->updateTimeDuration = 0.f;
    int started = 0, framesWaited = 0;
    engine::NavMeshBuildOperationPtr last;
    // Bounded by the wall clock: on a busy machine the worker may wait long for a core.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frame = 0; (started < 5 || framesWaited == 0) && std::chrono::steady_clock::now() < deadline; ++frame) {
        // Turned a little every frame, so that each rebuild is a full one and outlasts many frames.
        a.map->SetLocalEulerAngles({0.f, 0.01f * float(frame), 0.f});
        a.builder->disableDymicNavMesh = false;
        a.Frames(1);
        if (a.builder->m_Operation != last) {
            ASSERT_TRUE(!last || last->isDone()) << "a rebuild started while the one before was running";
            last = a.builder->m_Operation;
            ++started;
        } else if (last && !last->isDone()) {
            ++framesWaited;
        }
    }
    EXPECT_GE(started, 5);
    EXPECT_GT(framesWaited, 0) << "no frame ran while a build was under way: nothing was checked";
}

TEST(LocalNavMeshBuilder, RebuildsFollowTheShrinkingIslandAndDropDisabledSources) {
    Arena a;
    Node* rock = TaggedIsland(a.world, "Rock", 2.f, {15.f, 0.f, 0.f});
    a.Frames(1);
    a.Frames(1);
    EXPECT_TRUE(OnMesh(a.world, {15.f, 0.5f, 0.f}));
    EXPECT_TRUE(OnMesh(a.world, {9.f, 0.5f, 0.f}));

    a.map->SetLocalScale({0.5f, 1.f, 0.5f});
    rock->SetActive(false);
    a.builder->disableDymicNavMesh = false;
    a.Seconds(1.6);
    EXPECT_EQ(a.builder->m_Sources.size(), 1u);
    EXPECT_FALSE(OnMesh(a.world, {15.f, 0.5f, 0.f}));
    EXPECT_FALSE(OnMesh(a.world, {7.f, 0.5f, 0.f}));
    EXPECT_TRUE(OnMesh(a.world, {4.f, 0.5f, 0.f}));
}

TEST(LocalNavMeshBuilder, BoxCentreMovesInTenthsOfItsSizeRoundingDown) {
    struct Case {
        glm::vec3 tracked, centre;
    };
    const Case cases[] = {
        {{-0.5f, 0.f, 0.f}, {-8.f, 0.f, 0.f}},
        {{7.99f, 0.5f, 8.f}, {0.f, 0.f, 8.f}},
        {{-8.f, -0.1f, -16.5f}, {-8.f, -1.f, -24.f}},
    };
    for (const Case& c : cases) {
        Arena a;
        Node* tracked = a.world.CreateNode("Tracked");
        tracked->SetPosition(c.tracked);
        a.builder->m_Tracked = tracked;
        const engine::NavBounds box = a.builder->QuantizedBounds();
        EXPECT_EQ(box.center, c.centre) << c.tracked.x << " " << c.tracked.y << " " << c.tracked.z;
        EXPECT_EQ(box.size, glm::vec3(80.f, 10.f, 80.f));
        a.world.DestroyImmediate(tracked);
        EXPECT_EQ(a.builder->QuantizedBounds().center, glm::vec3(0.f));   // gone: the builder's own node
    }
    EXPECT_EQ(LocalNavMeshBuilder::Quantize({5.f, -5.f, 3.f}, {2.f, 2.f, 0.f}), glm::vec3(4.f, -6.f, 3.f));
}

TEST(NavMeshSourceTag, CollectsMeshesThenTerrainsAndSkipsWhatIsGone) {
    testing_support::TestWorld tw;
    Node* both = tw.world.CreateNode("Both");
    both->SetPosition({1.f, 2.f, 3.f});
    both->SetLocalScale({2.f, 2.f, 2.f});
    auto* terrain = both->AddComponent<engine::Terrain>();
    terrain->terrainData = std::make_shared<engine::TerrainData>();
    both->AddComponent<engine::MeshFilter>()->mesh = testing_support::IslandMesh(1.f);
    both->AddComponent<NavMeshSourceTag>();
    Node* meshOnly = TaggedIsland(tw.world, "MeshOnly", 1.f, {5.f, 0.f, 0.f});
    Node* empty = TaggedIsland(tw.world, "NoMesh", 1.f, {0.f, 0.f, 0.f});
    empty->GetComponent<engine::MeshFilter>()->mesh = nullptr;

    std::vector<engine::NavMeshBuildSource> sources(3);   // refilled, not appended to
    NavMeshSourceTag::Collect(sources);
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].shape, engine::NavMeshBuildSourceShape::Mesh);
    EXPECT_EQ(sources[0].transform, both->localToWorld());
    EXPECT_EQ(sources[1].sourceMesh, meshOnly->GetComponent<engine::MeshFilter>()->mesh);
    EXPECT_EQ(sources[2].shape, engine::NavMeshBuildSourceShape::Terrain);
    EXPECT_EQ(sources[2].terrain, terrain->terrainData);
    EXPECT_EQ(sources[2].transform, glm::translate(glm::mat4(1.f), glm::vec3(1.f, 2.f, 3.f)));   // no scale
    for (const auto& s : sources) EXPECT_EQ(s.area, 0);

    both->RemoveComponent(both->GetComponent<engine::MeshFilter>());
    NavMeshSourceTag::Collect(sources);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].sourceMesh, meshOnly->GetComponent<engine::MeshFilter>()->mesh);
    EXPECT_EQ(sources[1].shape, engine::NavMeshBuildSourceShape::Terrain);
}

// The arenas' layout: an extruded outline under the map node whose scale the
// controller shrinks, the builder on a child tracking the map.
TEST(LocalNavMeshBuilder, AShrinkingExtrudedIslandIsRebuiltByRescaling) {
    testing_support::TestWorld tw;
    Node* map = tw.world.CreateNode("Map");
    Node* ground = map->CreateChild("Ground");
    ground->SetLocalPosition({0.f, -2.f, 0.f});
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 40; ++i)
        outline.emplace_back(12.f * std::cos(0.157f * float(i)), 9.f * std::sin(0.157f * float(i)));
    ground->AddComponent<engine::MeshFilter>()->mesh = engine::MeshFactory::Extrude(outline, 2.f);
    ground->AddComponent<NavMeshSourceTag>();
    auto* builder = map->CreateChild("NavMeshBuilder")->AddComponent<LocalNavMeshBuilder>();
    builder->m_Tracked = map;
    engine::NavMeshHit hit;
    ASSERT_TRUE(engine::NavSystem::Of(tw.world).SamplePosition({10.f, 1.f, 0.f}, hit, 1.5f));
    EXPECT_NEAR(hit.position.y, 0.f, 0.07f);

    int reused = 0;
    for (int step = 1; step <= 10; ++step) {
        const float s = 1.f - 0.015f * float(step);
        map->SetLocalScale({s, 1.f, s});
        builder->disableDymicNavMesh = false;
        builder->updateTimeAdd = builder->updateTimeDuration;
        tw.Frames(2);
        reused += builder->m_NavMesh->mesh()->rescaled();
    }
    EXPECT_EQ(reused, 10);
    // The edge along x is now at 12 × 0.85 = 10.2, less the border.
    EXPECT_TRUE(engine::NavSystem::Of(tw.world).SamplePosition({10.f, 0.f, 0.f}, hit, 0.1f));
    EXPECT_FALSE(engine::NavSystem::Of(tw.world).SamplePosition({10.8f, 0.f, 0.f}, hit, 0.5f));
}

}   // namespace
