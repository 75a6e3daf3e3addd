/*
 * Checks that drawables and lights are in the world's RenderScene while they are active and leave
 * it when disabled, destroyed or detached, and that light values follow their settings.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(RenderScene, DrawablesAreListedOnlyWhileActiveAndEnabled) {
    testing_support::TestWorld tw;
    Node* car = tw.world.CreateNode("car");
    car->AddComponent<MeshFilter>()->mesh = MeshFactory::Box({1, 1, 1});
    auto* r = car->AddComponent<MeshRenderer>();
    auto& scene = RenderScene::Of(tw.world);
    ASSERT_EQ(scene.meshes().size(), 1u);
    EXPECT_EQ(scene.meshes()[0]->mesh()->triangleCount(), 12u);
    car->SetActive(false);
    EXPECT_TRUE(scene.meshes().empty());
    car->SetActive(true);
    r->SetEnabled(false);
    EXPECT_TRUE(scene.meshes().empty());
    r->SetEnabled(true);
    tw.world.Destroy(car);
    // Destroy takes effect at the end of a frame, so one has to run before the list is read.
    tw.Frames(1);
    EXPECT_TRUE(scene.meshes().empty());

    // A detached tree leaves the lists too.
    Node* lamp = tw.world.CreateNode("lamp");
    lamp->CreateChild("sun")->AddComponent<DirectionalLight>();
    ASSERT_NE(scene.sun(), nullptr);
    // DetachChild hands the subtree to the caller, and resetting that owner destroys the light
    // with it.
    auto detached = lamp->DetachChild(lamp->child(0));
    detached.reset();
    EXPECT_EQ(scene.sun(), nullptr);
}

TEST(Lights, HemisphereAmbientBlendsFromGroundToSky) {
    testing_support::TestWorld tw;
    auto* a = tw.world.CreateNode("ambient")->AddComponent<AmbientLight>();
    a->skyColor = {1, 1, 1};
    a->groundColor = {0, 0, 0};
    EXPECT_EQ(a->At({0, 1, 0}), glm::vec3(1.f));
    EXPECT_EQ(a->At({0, -1, 0}), glm::vec3(0.f));
    // A sideways direction is halfway between up and down, so it gets the mean of sky and ground.
    EXPECT_EQ(a->At({1, 0, 0}), glm::vec3(0.5f));
    auto* sun = tw.world.CreateNode("sun")->AddComponent<DirectionalLight>();
    sun->node().SetEulerAngles({90, 0, 0});   // pitched straight down
    EXPECT_NEAR(sun->direction().y, -1.f, 1e-5f);
}
