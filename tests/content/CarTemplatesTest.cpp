/*
 * Checks the car templates in two ways. The earlier tests build nodes straight from the templates
 * and inspect their children, components and settings with no world running. The last one puts an
 * arena and a hand-assembled car into a running world, drives the car off the edge and follows it
 * through the trigger events its probes collect. The fixture registers the content before each
 * test and clears the resources after it, so the lookups by path depend on that setup.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Arenas.h"
#include "content/CarTemplates.h"
#include "content/Content.h"
#include "content/Effects.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace {

class CarTemplates : public ::testing::Test {
protected:
    void SetUp() override { content::RegisterAll(); }
    void TearDown() override { engine::Resources::Clear(); }
};

TEST_F(CarTemplates, BodyHasTheColliderExitAndCrownTheCarLooksUp) {
    auto body = content::CarBodyPrefab()->Create();
    auto* capsule =
        body->Find("Collider/Body") ? body->Find("Collider/Body")->GetComponent<engine::CapsuleCollider>() : nullptr;
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isTrigger());
    EXPECT_EQ(capsule->direction, 2);
    // The lowest point is taken as centre height minus radius, leaving the length out, which holds
    // for a capsule lying flat.
    EXPECT_FLOAT_EQ(capsule->center.y - capsule->radius, 0.f) << "stands on the ground";
    auto* exit = body->Find("Exit") ? body->Find("Exit")->GetComponent<engine::BoxCollider>() : nullptr;
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isTrigger());
    ASSERT_NE(body->Find("Car_Crown"), nullptr);
}

TEST_F(CarTemplates, CarNodesAreTaggedBodiesAtHalfScaleWithTheirPlates) {
    struct Case {
        const char* path;
        std::vector<const char*> children;
    };
    for (const Case& c : {Case{"Prefab/Game/AICar", {"Info", "Info/Name", "Info/Country"}},
                          Case{"Prefab/Game/PlayerCar", {"KillTip", "Arrow"}}}) {
        SCOPED_TRACE(c.path);
        auto t = engine::Resources::LoadTemplate(c.path);
        ASSERT_NE(t, nullptr);
        auto car = t->Create();
        EXPECT_EQ(car->tag(), "Car");
        EXPECT_EQ(car->localScale(), glm::vec3(0.5f));
        auto* rb = car->GetComponent<engine::RigidBody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->mass(), 1.f);
        for (const char* child : c.children) EXPECT_NE(car->Find(child), nullptr) << child;
    }
    // A car switched on is drawn once before the driver's start step puts its
    // flag on: the plate must not flash a bare white quad meanwhile.
    auto ai = content::AICarPrefab()->Create();
    const auto* flag = ai->Find("Info/Country")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(flag->sprite, nullptr);
    // Alpha is the fourth byte of a pixel, so the walk visits bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < flag->sprite->rgba.size(); i += 4) EXPECT_EQ(flag->sprite->rgba[i], 0) << "clear";
    auto player = content::PlayerCarPrefab()->Create();
    EXPECT_FALSE(player->Find("KillTip")->activeSelf()) << "the tip shows only after a kill";
}

TEST_F(CarTemplates, ReviveRangeShowsTheReviveSkillsReachAtTheDefaultRange) {
    auto marker = engine::Resources::LoadTemplate("Prefab/Game/ReviveRange");
    ASSERT_NE(marker, nullptr);
    auto ring = marker->Create();
    glm::vec3 lo, hi;
    ring->GetComponent<engine::MeshFilter>()->mesh->Bounds(lo, hi);
    const float defaultRange = 15.f;
    // The mesh's half-width, scaled by range / 20, must equal the square root of the range. At 15
    // that root is about 3.87, so the unscaled mesh reaches about 5.16 from its centre.
    EXPECT_NEAR(hi.x * defaultRange / 20.f, std::sqrt(defaultRange), 0.01f);
    EXPECT_LT(hi.y - lo.y, 0.1f) << "flat";
}

// Records what reaches a node and, like the player's car, drives along +x
// with no vertical speed while told to.
struct Probe : engine::Behaviour {
    std::vector<std::string> entered, exited;
    std::vector<float> exitHeights;
    bool drive = false;
    engine::RigidBody* rb = nullptr;
    engine::NodeHandle car;   // the world may tear the car down before this probe
    void FixedUpdate() override {
        if (drive) rb->SetVelocity({7.f, 0.f, 0.f});
    }
    void OnTriggerEnter(const engine::TriggerEvent& e) override { entered.push_back(e.other->tag()); }
    void OnTriggerExit(const engine::TriggerEvent& e) override {
        exited.push_back(e.other->tag());
        // Grows in step with exited, so the last height belongs to the last exit; a car that is
        // already gone counts as height 0.
        exitHeights.push_back(car ? car->position().y : 0.f);
    }
};

// A car driven off the edge at zero vertical speed leaves the island volume
// just past the edge, low enough to count as a fall; once its body is a
// trigger it sinks into the ocean's volume.
TEST_F(CarTemplates, ACarDrivenOffTheEdgeLeavesTheIslandAndReachesTheOcean) {
    testing_support::TestWorld tw;
    const int arena = 0;
    tw.world.Instantiate(*content::MakeArenaScene(arena));
    // The car starts on the +x axis and drives along it, so the edge is measured in that same
    // direction.
    const float edge = content::IslandRadiusAt(arena, 0.f);
    // The car node as the templates make it, without the driver's behaviour.
    engine::Node* car = tw.world.CreateNode("Car");
    car->SetLocalScale(glm::vec3(content::kCarStartScale));
    car->SetPosition({edge - 3.f, 0.f, 0.f});
    auto* rb = car->AddComponent<engine::RigidBody>();
    rb->SetAngularFactor(glm::vec3(0.f));
    engine::Node* body = tw.world.Instantiate(*content::CarBodyPrefab(), car);
    auto* carProbe = car->AddComponent<Probe>();
    auto* exitProbe = body->Find("Exit")->AddComponent<Probe>();
    // Only this probe is ever told to drive, so the one on the exit volume never touches its null
    // rb.
    carProbe->rb = rb;
    carProbe->car = exitProbe->car = car;

    tw.Seconds(1.0);
    EXPECT_NEAR(car->position().y, 0.f, 0.05f) << "rests on the top";
    EXPECT_NE(std::count(exitProbe->entered.begin(), exitProbe->entered.end(), "Map"), 0);
    EXPECT_EQ(std::count(exitProbe->exited.begin(), exitProbe->exited.end(), "Map"), 0);

    carProbe->drive = true;
    // At 7 units a second the 3 units to the edge take under half a second, so the limit of 3
    // seconds leaves ample room.
    ASSERT_TRUE(
        tw.Until([&] { return std::count(exitProbe->exited.begin(), exitProbe->exited.end(), "Map") > 0; }, 3.0));
    EXPECT_LT(exitProbe->exitHeights.back(), 0.7f);
    EXPECT_GT(car->position().x, edge - 0.2f);
    EXPECT_LT(car->position().x, edge + 1.f) << "the volume follows the outline, not a box round it";

    // Driving must stop first: FixedUpdate would otherwise put the vertical speed back to zero at
    // each step and undo the push downwards below.
    carProbe->drive = false;
    body->Find("Collider/Body")->GetComponent<engine::CapsuleCollider>()->SetTrigger(true);
    carProbe->rb->SetVelocity({0.f, -10.f, 0.f});
    ASSERT_TRUE(
        tw.Until([&] { return std::count(carProbe->entered.begin(), carProbe->entered.end(), "OceanDie") > 0; }, 2.0));
}

}   // namespace
