#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/CarModels.h"
#include "content/Content.h"
#include "engine/core/Mesh.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"

namespace {

engine::MeshPtr MeshOf(const engine::Node* n) {
    auto* f = n ? n->GetComponent<engine::MeshFilter>() : nullptr;
    return f ? f->mesh : nullptr;
}

template <class V>
std::vector<float> Flat(const std::vector<V>& v) {
    std::vector<float> out;
    for (auto& e : v)
        for (int i = 0; i < V::length(); ++i) out.push_back(e[i]);
    return out;
}

glm::vec3 Centroid(const engine::Mesh& m) {
    glm::vec3 sum(0.f);
    for (auto& p : m.positions) sum += p;
    return sum / float(m.positions.size());
}

class CarModels : public ::testing::Test {
protected:
    void SetUp() override { content::RegisterAll(); }
    void TearDown() override { engine::Resources::Clear(); }
};

// All 23, not only the rivals' twelve: the player drives whichever car the garage saved.
TEST_F(CarModels, RoundModelsHaveTheBodyAndFourWheelsTheCarLooksUp) {
    for (int n = 1; n <= 23; ++n) {
        SCOPED_TRACE(n);
        auto t = engine::Resources::LoadTemplate("Prefab/Game/CarModel/GTACar_q" + std::to_string(n));
        ASSERT_NE(t, nullptr);
        auto root = t->Create();
        ASSERT_NE(MeshOf(root->Find("Box001")), nullptr);
        std::set<float> sides;
        for (int w = 1; w <= 4; ++w) {
            engine::Node* wheel = root->Find("Car_Wheel_" + std::to_string(w));
            ASSERT_NE(MeshOf(wheel), nullptr) << "wheel " << w;
            sides.insert(wheel->localPosition().x);
        }
        // Wheels 1 and 2 are the right pair: with the nose at -z, the car's right is -x.
        EXPECT_LT(root->Find("Car_Wheel_1")->localPosition().x, 0.f);
        EXPECT_LT(root->Find("Car_Wheel_2")->localPosition().x, 0.f);
        EXPECT_GT(root->Find("Car_Wheel_3")->localPosition().x, 0.f);
        EXPECT_EQ(sides.size(), 2u);
    }
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefab/Game/CarModel/GTACar_q24"), nullptr);
}

TEST_F(CarModels, GarageModelsHaveTheirPartsAndAnUnlitGlow) {
    for (int id = 1; id <= 23; ++id) {
        SCOPED_TRACE(id);
        auto t = engine::Resources::LoadTemplate("Prefab/Game/CarModel_" + std::to_string(id));
        ASSERT_NE(t, nullptr);
        auto root = t->Create();
        for (const char* part : {"Car_body", "Car_Eyes", "Car_Tail", "Car_body/Car_Glow"})
            EXPECT_NE(MeshOf(root->Find(part)), nullptr) << part;
        EXPECT_FALSE(root->Find("Car_body/Car_Glow")->activeSelf());
    }
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefab/Game/CarModel_24"), nullptr);
}

// The garage turns the parts half round to face the viewer (who looks along
// +z), so a garage model's face is at +z before that turn.
TEST_F(CarModels, GarageModelsFaceAwayUntilTheGarageTurnsThemRound) {
    for (int id = 1; id <= 23; ++id) {
        SCOPED_TRACE(id);
        auto garage = engine::Resources::LoadTemplate("Prefab/Game/CarModel_" + std::to_string(id))->Create();
        const content::CarMeshes& m = content::CarDesignMeshes(id);
        for (const char* part : {"Car_body", "Car_Eyes", "Car_Tail"}) {
            const glm::vec3 face = garage->Find(part)->localRotation() * Centroid(*m.eyes);
            EXPECT_GT(face.z, 0.5f) << part;
        }
    }
}

TEST_F(CarModels, TheTwoSetsShareLooksAndEveryDesignIsItsOwn) {
    std::set<std::vector<float>> palettes, shapes;
    for (int id = 1; id <= 23; ++id) {
        auto garage = engine::Resources::LoadTemplate("Prefab/Game/CarModel_" + std::to_string(id))->Create();
        engine::MeshPtr body = MeshOf(garage->Find("Car_body"));
        auto round = engine::Resources::LoadTemplate("Prefab/Game/CarModel/GTACar_q" + std::to_string(id))->Create();
        EXPECT_EQ(MeshOf(round->Find("Box001")), body) << id;
        palettes.insert(Flat(body->colors));
        shapes.insert(Flat(body->positions));
    }
    EXPECT_EQ(palettes.size(), 23u);
    EXPECT_GE(shapes.size(), 20u);   // a few designs share a shell and differ by colour and details
}

// The car body turns the model 180 degrees, so the face must be at -z, and the
// model must sit on the ground inside the car's collider footprint.
TEST_F(CarModels, ModelsFaceMinusZAndFitTheCarFootprint) {
    for (int id = 1; id <= 23; ++id) {
        SCOPED_TRACE(id);
        const content::CarMeshes& m = content::CarDesignMeshes(id);
        EXPECT_LT(Centroid(*m.eyes).z, -0.5f);
        EXPECT_GT(Centroid(*m.tail).z, 0.8f);
        glm::vec3 lo, hi;
        m.body->Bounds(lo, hi);
        EXPECT_GE(lo.y, 0.2f);
        EXPECT_LE(hi.y, 2.4f);
        EXPECT_LE(glm::max(-lo.x, hi.x), 1.5f);
        EXPECT_LE(glm::max(-lo.z, hi.z), 1.5f);
        glm::vec3 wlo, whi;
        m.wheel->Bounds(wlo, whi);
        EXPECT_NEAR(m.wheelPositions[0].y + wlo.y, 0.f, 0.01f) << "wheels touch the ground";
    }
}

}   // namespace
