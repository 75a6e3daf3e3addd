#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "content/Arenas.h"
#include "content/Content.h"
#include "engine/core/Animator.h"
#include "engine/core/Mesh.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SeaSurface.h"
#include "game/LocalNavMeshBuilder.h"
#include "scenery/FrogAnimation.h"
#include "scenery/SharkController.h"
#include "support/TestWorld.h"

namespace {

float Extent(const content::ArenaLayout& l) {
    float r = 0.f;
    for (auto& p : l.outline) r = std::max(r, glm::length(p));
    return r;
}

// How far inside the island a point of the top plane is (negative: outside).
float Inside(int arena, glm::vec3 p) {
    float a = std::atan2(p.z, p.x);
    return content::IslandRadiusAt(arena, a) - glm::length(glm::vec2(p.x, p.z));
}

class Arenas : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        content::RegisterAll();
        scene = engine::Resources::LoadTemplate("Scene/Arena_" + std::to_string(GetParam()))->Create();
    }
    void TearDown() override { engine::Resources::Clear(); }
    std::unique_ptr<engine::Node> scene;
    const content::ArenaLayout& layout() const { return content::Arena(GetParam()); }
};

TEST_P(Arenas, RootHoldsThePartsTheAssemblyLooksUp) {
    for (const char* part : {"AiCars", "PlayerTemp", "Map", "Ocean"}) {
        engine::Node* n = scene->Find(part);
        ASSERT_NE(n, nullptr) << part;
        EXPECT_EQ(n->parent(), scene.get()) << part;
    }
    const size_t cars = scene->Find("AiCars")->childCount();
    EXPECT_GE(cars, 5u);
    EXPECT_LE(cars, 11u);   // well under the 441 drivers the table can hand out
    EXPECT_EQ(cars, layout().aiStarts.size());
    EXPECT_NEAR(scene->Find("PlayerTemp")->eulerAngles().y, std::fmod(layout().playerHeading, 360.f), 0.01f);
}

// Small arenas let the revive camera pan 20 units, large ones 35; the
// navigation build box reaches 40 from the centre.
TEST_P(Arenas, IslandFitsItsOceanClassAndTheBuildBox) {
    float scale = scene->Find("Ocean")->localScale().x;
    float extent = Extent(layout());
    EXPECT_LT(extent, 38.f);
    if (scale < 7.f) EXPECT_LE(extent, 18.f);
    else EXPECT_GE(extent, 15.f);
    EXPECT_EQ(scene->Find("Ocean")->localScale().z, scale);
}

TEST_P(Arenas, StartsStandWellInsideTheIslandAndApart) {
    std::vector<glm::vec3> starts;
    for (auto& c : scene->Find("AiCars")->children()) starts.push_back(c->localPosition());
    starts.push_back(scene->Find("PlayerTemp")->localPosition());
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_GE(Inside(GetParam(), starts[i]), 2.f) << "start " << i;
        EXPECT_EQ(starts[i].y, 0.f);
        for (size_t j = i + 1; j < starts.size(); ++j)
            EXPECT_GE(glm::distance(starts[i], starts[j]), 2.5f) << i << " and " << j;
    }
}

// The island trigger spans the top at the exit marker's heights and follows
// the outline; the ocean's trigger lies wholly below the island.
TEST_P(Arenas, MapTriggerCoversTheTopAndOceanTriggerLiesBelow) {
    engine::Node* volume = scene->Find("Map/MapVolume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->tag(), "Map");
    auto* trigger = volume->GetComponent<engine::PrismCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    engine::Node* ground = scene->Find("Map/Ground");
    ASSERT_NE(ground, nullptr);
    auto* solid = ground->GetComponent<engine::PrismCollider>();
    ASSERT_NE(solid, nullptr);
    // Both follow the drawn outline all round: just inside and just outside
    // the middle of every edge (counter-clockwise: outside is to the right).
    const auto& outline = layout().outline;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()], mid = 0.5f * (a + b);
        const glm::vec2 out = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x)) * 0.01f;
        const glm::vec2 in = mid - out, past = mid + out;
        for (float y : {0.05f, 0.45f, 0.85f}) {
            EXPECT_TRUE(trigger->Contains({in.x, y, in.y})) << "edge " << i << " height " << y;
            EXPECT_FALSE(trigger->Contains({past.x, y, past.y})) << "edge " << i << " height " << y;
        }
        EXPECT_FALSE(trigger->Contains({in.x, 0.9f, in.y}));
        EXPECT_TRUE(solid->Contains({in.x, 1.99f, in.y})) << "edge " << i;   // the ground's frame: top at 2
        EXPECT_FALSE(solid->Contains({past.x, 1.99f, past.y})) << "edge " << i;
    }

    glm::vec3 lo, hi;
    ground->GetComponent<engine::MeshFilter>()->mesh->Bounds(lo, hi);
    const float islandBottom = ground->localPosition().y + lo.y;
    EXPECT_NEAR(ground->localPosition().y + hi.y, 0.f, 1e-5f) << "the top is the plane y = 0";

    engine::Node* die = scene->Find("Ocean/OceanDie");
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->tag(), "OceanDie");
    auto* box = die->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_LT(box->center.y + box->size.y / 2.f, islandBottom);
    // A car bumped up high as it left the island does not count as fallen; it
    // drives on at up to 10 a second and sinks by one step of gravity a
    // second (0.2 a second) from as high as 4: the sea must still be under it
    // when it reaches the trigger.
    const float reach = Extent(layout()) + 10.f * (4.f - (box->center.y + box->size.y / 2.f)) / 0.196f;
    EXPECT_GT(box->size.x * scene->Find("Ocean")->localScale().x / 2.f, reach);
    EXPECT_EQ(box->size.x, box->size.z);
}

// Rebuilds the scene's own navigation mesh, synchronously, with its map at the scale.
void RebuildAtScale(engine::Node& arena, float s) {
    arena.Find("Map")->SetLocalScale({s, 1.f, s});
    arena.GetComponentInChildren<LocalNavMeshBuilder>()->UpdateNavMesh(false);
}

void ExpectReachable(const engine::NavSystem& nav, glm::vec3 from, glm::vec3 to, const std::string& what) {
    engine::NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition(from, hit, 0.3f)) << what << " is off the mesh";
    EXPECT_NEAR(hit.position.y, 0.f, 0.15f) << what;
    engine::NavPath path;
    ASSERT_TRUE(nav.CalculatePath(from, to, path)) << what;
    EXPECT_EQ(path.status, engine::NavPathStatus::PathComplete) << what;
}

TEST_P(Arenas, IslandIsOneWalkableMeshAtFullSizeAndAtItsSmallest) {
    testing_support::TestWorld tw;
    engine::Node* arena =
        tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Arena_" + std::to_string(GetParam())));
    const engine::NavSystem& nav = engine::NavSystem::Of(tw.world);
    const glm::vec3 centre = arena->Find("PlayerTemp")->localPosition();
    int i = 0;
    for (auto& c : arena->Find("AiCars")->children())
        ExpectReachable(nav, c->localPosition(), centre, "placeholder " + std::to_string(i++));

    for (float s : {1.f, 0.3f}) {
        RebuildAtScale(*arena, s);
        for (int k = 0; k < 24; ++k) {
            float a = float(k) / 24.f * 6.2831853f;
            float r = content::IslandRadiusAt(GetParam(), a) * s * 0.85f;
            ExpectReachable(nav, {r * std::cos(a), 0.f, r * std::sin(a)}, centre,
                            "edge point " + std::to_string(k) + " at scale " + std::to_string(s));
        }
    }
    engine::NavMeshHit hit;
    const float gone = content::IslandRadiusAt(GetParam(), 0.f) * 0.6f;
    EXPECT_FALSE(nav.SamplePosition({gone, 0.f, 0.f}, hit, 0.3f)) << "the small island's mesh has shrunk with it";
}

// Each arena has a shark in the sea or a frog on the shore whose splash
// lands in the water; the frog replays its hop every 13.6 s.
TEST_P(Arenas, HasASharkOrAFrogWhoseSplashLandsInTheSea) {
    engine::Node* shark = scene->Find("Shark");
    engine::Node* spot = scene->Find("Map/FrogSpot");
    ASSERT_NE(shark == nullptr, spot == nullptr) << "one or the other";
    if (shark) {
        EXPECT_NE(shark->GetComponent<SharkController>(), nullptr);
        EXPECT_NE(shark->GetComponent<SharkController>()->tailPrefab, nullptr);
        // Once swimming, its fin and its foam must break the surface, or the
        // round's camera sees nothing of it.
        testing_support::TestWorld tw;
        engine::Node* arena =
            tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Arena_" + std::to_string(GetParam())));
        tw.Frames(2);
        engine::Node* sea = arena->Find("Ocean/Sea");
        const float crests = sea->position().y + sea->GetComponent<engine::SeaSurface>()->waveHeight;
        auto* foam = arena->Find("Shark")->GetComponentInChildren<engine::ParticleEmitter>();
        ASSERT_NE(foam, nullptr);
        EXPECT_GT(foam->node().position().y, crests);
        glm::vec3 lo, hi;
        arena->Find("Shark/Body")->GetComponent<engine::MeshFilter>()->mesh->Bounds(lo, hi);
        EXPECT_GT(arena->Find("Shark")->position().y + hi.y, crests + 0.3f);
        return;
    }
    EXPECT_GE(Inside(GetParam(), spot->localPosition()), 0.5f);
    EXPECT_LT(Inside(GetParam(), spot->TransformPoint({0.19f, 0.f, 4.f})), -1.f);
    auto* frog = spot->GetComponent<FrogAnimation>();
    ASSERT_NE(frog, nullptr);
    ASSERT_NE(frog->dropPrefab, nullptr);
    EXPECT_NE(frog->dropPrefab->Create()->Find("bo")->GetComponent<engine::ParticleEmitter>(), nullptr);

    testing_support::TestWorld tw;
    engine::Node* arena =
        tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Arena_" + std::to_string(GetParam())));
    auto* animator = arena->Find("Map/FrogSpot/Frog")->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    tw.Seconds(13.55);
    EXPECT_FALSE(animator->isPlaying()) << "a cycle ends before the replay, not cut off in mid-hop";
    EXPECT_EQ(arena->Find("Map/FrogSpot/Frog")->localPosition(), glm::vec3(0.f)) << "back on its spot";
    tw.Seconds(0.45);
    EXPECT_EQ(animator->playCount(), 2) << "played on showing, replayed once";
}

// The scene's own builder makes the mesh as the arena is instantiated, before
// its first frame, so the cars' first destinations already find it.
TEST_P(Arenas, InstantiatedSceneBuildsItsNavigationMeshAtOnce) {
    testing_support::TestWorld tw;
    engine::Node* arena =
        tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Arena_" + std::to_string(GetParam())));
    ASSERT_NE(arena->GetComponentInChildren<LocalNavMeshBuilder>(), nullptr);
    engine::NavMeshHit hit;
    for (auto& c : arena->Find("AiCars")->children())
        EXPECT_TRUE(engine::NavSystem::Of(tw.world).SamplePosition(c->position(), hit, 0.3f)) << c->name();
}

INSTANTIATE_TEST_SUITE_P(All, Arenas, ::testing::Range(0, content::kArenaCount));

TEST(ArenaList, FifteenScenesInIndexOrder) {
    content::RegisterAll();
    auto scenes = content::ArenaScenes();
    ASSERT_EQ(scenes.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(scenes[i]->name, "Arena_" + std::to_string(i));
    engine::Resources::Clear();
}

}   // namespace
