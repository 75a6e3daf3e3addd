// What keeps the player's car and the drivers' plates readable in a round:
// props that hide the car fade, and of overlapping plates the farther fade.
#include <gtest/gtest.h>

#include "engine/core/Mesh.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/CarsController.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/NamePlateFader.h"
#include "game/PropFader.h"
#include "ui/UIManager.h"

namespace {

using engine::ScreenRect;

// Plates on screen and their cars' distances to the player's car: the
// nearest of an overlapping pile stays, every plate it covers fades, and a
// plate covered only by a faded one stays too.
TEST(NamePlateFader, TheNearestOfOverlappingPlatesStaysAndTheFartherFade) {
    struct Case {
        const char* what;
        std::vector<ScreenRect> plates;
        std::vector<float> distances;
        std::vector<bool> kept;
    };
    const ScreenRect a{0, 0, 100, 40}, b{50, 10, 100, 40}, c{120, 20, 100, 40}, far{400, 400, 100, 40};
    for (const Case& k : {
             Case{"apart", {a, far}, {5.f, 1.f}, {true, true}},
             Case{"two overlap: the nearer stays", {a, b}, {5.f, 2.f}, {false, true}},
             Case{"a pile of three", {a, b, c}, {1.f, 2.f, 3.f}, {true, false, true}},
             Case{"touching edges do not overlap", {a, ScreenRect{100, 0, 50, 40}}, {1.f, 2.f}, {true, true}},
             Case{"none", {}, {}, {}},
         }) {
        EXPECT_EQ(NamePlateFader::KeptPlates(k.plates, k.distances), k.kept) << k.what;
    }
}

TEST(PropFader, APropBetweenTheCameraAndThePlayersCarFadesWhileItHidesItAndComesBack) {
    game_test::GameFixture f;
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    for (int i = 0; i < 30; ++i) f.Frame();   // the camera has taken up its round position
    const glm::vec3 eye = engine::Camera::main()->node().position();
    const glm::vec3 car = f.controller()->playerCar->position();

    engine::Node* props = f.world.CreateNode("Props");
    auto prop = [&](const char* name, glm::vec3 at) {
        engine::Node* n = props->CreateChild(name);
        n->AddComponent<engine::MeshFilter>()->mesh = engine::MeshFactory::Sphere(2.f);
        n->AddComponent<engine::MeshRenderer>();
        n->SetPosition(at);
        return n->GetComponent<engine::MeshRenderer>();
    };
    engine::MeshRenderer* hiding = prop("Palm", glm::mix(car, eye, 0.2f));
    engine::MeshRenderer* aside = prop("Rock", car + glm::vec3(6.f, 0.f, 0.f));
    props->AddComponent<PropFader>();
    for (int i = 0; i < 15; ++i) f.Frame();   // a quarter of a second: the car has hardly moved
    EXPECT_NEAR(hiding->color.a, props->GetComponent<PropFader>()->fadedAlpha, 1e-4f);
    EXPECT_EQ(aside->color.a, 1.f);

    hiding->node().SetPosition(car + glm::vec3(-6.f, 0.f, 0.f));
    for (int i = 0; i < 15; ++i) f.Frame();
    EXPECT_EQ(hiding->color.a, 1.f);
}

}   // namespace
