/*
 * Runs the registered main scene in a test world and checks that content and game code agree on
 * names, paths and template fields. It goes from single lookups, through the fields of the scene's
 * managers and both car templates, to a round that is really played, and ends with the painting of
 * sprites. Tests that load the scene call RegisterAll first, because the scene is itself fetched
 * by path. The managers are reached through static instances, which the tests read only after the
 * scene has been instantiated and has run some frames.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/Arenas.h"
#include "content/Content.h"
#include "content/MainScene.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/AICar.h"
#include "game/CarsController.h"
#include "game/GameManager.h"
#include "game/PlayerCar.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace {

// The cases show that the country part decides, in either letter case, and that an encoding or
// modifier after it is ignored: "ja_jp.eucJP" gives 81. A country without a code of its own here,
// such as SE, a locale with no country and an underscore with nothing after it fall back to 1.
TEST(MainScene, LocaleCountryGivesOneOfTheDriversCallingCodes) {
    struct Case {
        const char* locale;
        int code;
    };
    for (const Case& c : {Case{"en_GB.UTF-8", 44}, Case{"pt_BR", 55}, Case{"de_DE@euro", 49}, Case{"ja_jp.eucJP", 81},
                          Case{"es_MX.UTF-8", 52}, Case{"en_US", 1}, Case{"sv_SE.UTF-8", 1}, Case{"C", 1},
                          Case{"POSIX", 1}, Case{"fr", 1}, Case{"", 1}, Case{"x_", 1}})
        EXPECT_EQ(content::CallingCodeForLocale(c.locale), c.code) << '"' << c.locale << '"';
}

TEST(MainScene, StartsWithItsManagersCameraAndLights) {
    testing_support::TestWorld tw;
    content::RegisterAll();
    auto scene = engine::Resources::LoadTemplate("Scene/Main");
    ASSERT_NE(scene, nullptr);
    engine::Node* root = tw.world.Instantiate(*scene);
    tw.Frames(3);
    for (const char* n :
         {"GameManager", "UIManager", "SaveManager", "MyAppStart", "FrameController", "GravityController", "Console",
          "Main Camera", "Directional Light", "Ambient Light", "VictoryCamera"})
        EXPECT_NE(root->Find(n), nullptr) << n;
    EXPECT_NE(SaveManager::Instance, nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    // Compares addresses, so a different camera taking over as the main one fails the check even
    // if it has the same settings.
    EXPECT_EQ(&engine::Camera::main()->node(), root->Find("Main Camera"));
    EXPECT_FALSE(root->Find("VictoryCamera")->activeSelf());
    // The scene is torn down while its world still exists, and before the resources it was built
    // from are cleared.
    tw.world.DestroyImmediate(root);
    engine::Resources::Clear();
}

// Everything the game code reaches by a fixed resource path, and every
// template field the main scene and the car templates fill: a name spelled
// differently on either side would only show as a missing panel or a car
// without its model in the middle of a round.
TEST(MainScene, EveryPathAndTemplateTheGameLoadsIsThere) {
    testing_support::TestWorld tw;
    content::RegisterAll();
    std::vector<std::string> templates = {"Scene/Main",         "Prefab/Game/ReviveRange", "Prefab/UI/ArenaList",
                                          "Prefab/UI/RewardAD", "Prefab/UI/ReviveTime",    "Prefab/UI/Item/ReportItem"};
    for (int n = 1; n <= 12; ++n) templates.push_back("Prefab/Game/CarModel/GTACar_q" + std::to_string(n));
    for (int id = 1; id <= 23; ++id) templates.push_back("Prefab/Game/CarModel_" + std::to_string(id));
    for (const std::string& path : templates) EXPECT_NE(engine::Resources::LoadTemplate(path), nullptr) << path;
    for (const char* path : {"UI/Common/round_bg1", "UI/Common/round_bg2", "UI/Common/jinbi", "UI/Common/play_icon",
                             "UI/Common/common_btn_nor", "UI/Common/common_btn_dis"})
        EXPECT_NE(engine::Resources::LoadSprite(path), nullptr) << path;

    engine::Node* root = tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
    auto* ui = root->Find("UIManager")->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    for (const auto& t : {ui->waitingPrefab, ui->readyingPrefab, ui->victoryPrefab, ui->scorePrefab,
                          ui->arenaScorePrefab, ui->resultPrefab, ui->settingPrefab, ui->arenaResultPrefab})
        EXPECT_NE(t, nullptr);
    EXPECT_TRUE(ui->pickCarObj && ui->playerEventObj && ui->hud);
    auto* gm = root->Find("GameManager")->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    // One scene per arena, so adding an arena means the GameManager's list has to grow with
    // kArenaCount.
    EXPECT_EQ(gm->levelScenes.size(), size_t(content::kArenaCount));
    for (const auto& t : gm->levelScenes) EXPECT_NE(t, nullptr);
    ASSERT_TRUE(gm->aiCarPrefab && gm->playerCarPrefab);
    EXPECT_TRUE(gm->victoryCm);

    // These cars are built outside the world, which is enough to read the fields the templates
    // fill in.
    auto ai = gm->aiCarPrefab->Create();
    auto player = gm->playerCarPrefab->Create();
    // Both component types are viewed through their shared base so that one loop can check them. A
    // missing component stays null through the cast and is caught by the assertion.
    for (Car* car :
         {static_cast<Car*>(ai->GetComponent<AICar>()), static_cast<Car*>(player->GetComponent<PlayerCar>())}) {
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->carPrefab && car->collisionPrefab && car->tailPrefab && car->revivePrefab);
    }
    tw.world.DestroyImmediate(root);
    engine::Resources::Clear();
}

// The whole content under the game's own round loop: the lobby builds an
// arena with its cars, the player's car puts on its model, and once a round
// starts the computer-driven cars drive over the island's navigation mesh.
TEST(MainScene, ARoundPlaysOnTheContent) {
    testing_support::TestWorld tw;
    content::RegisterAll();
    tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
    tw.Frames(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    engine::Node* arena = GameManager::Instance->sceneForTests();
    ASSERT_NE(arena, nullptr);
    CarsController* cc = GameManager::Instance->carsControllerForTests();
    ASSERT_NE(cc, nullptr);
    const int index = SaveManager::Instance->scenesIndex;
    // One car per computer start position plus the player's, which sits last in the list. The
    // lines below rely on that order, both for back() and for the loop that stops one short.
    ASSERT_EQ(cc->cars.size(), content::Arena(index).aiStarts.size() + 1);
    engine::Node* player = cc->cars.back().get();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->FindInDescendants("Box001"), nullptr) << "the player's car wears its model in the lobby";

    // Sets the ready flag directly instead of going through the interface, then lets the round
    // loop reach the playing state by itself within 10 seconds.
    UIManager::Instance->hasReady = true;
    ASSERT_TRUE(tw.Until([] { return GameManager::Instance->gameState == GameStatePlaying; }, 10.0));
    std::vector<glm::vec3> starts;
    // Positions are kept in the order of the cars, so starts[i] belongs to cars[i] and the last
    // entry to the player. They are taken only once play has begun, so movement before that does
    // not count.
    for (auto& c : cc->cars) starts.push_back(c->position());
    tw.Seconds(3.0);
    int moved = 0;
    // Writing i + 1 < size leaves out the player and also avoids an unsigned wrap on an empty
    // list. A car that has gone counts as not moved.
    for (size_t i = 0; i + 1 < cc->cars.size(); ++i)
        if (engine::Node* c = cc->cars[i].get(); c && glm::distance(c->position(), starts[i]) > 2.f) ++moved;
    // The division rounds down, so of 11 computer-driven cars 5 must have moved more than 2 units.
    EXPECT_GE(moved, int(cc->cars.size() - 1) / 2) << "computer-driven cars drive";
    EXPECT_GT(glm::distance(player->position(), starts.back()), 2.f) << "the player's car drives ahead";
    engine::Resources::Clear();
}

}   // namespace

namespace {

// Headless, nothing is drawn, so no sprite may be painted: painting them was
// most of a headless start. A window's first use paints one, once.
TEST(MainScene, HeadlessFramesPaintNoSprite) {
    testing_support::TestWorld tw;
    content::RegisterAll();
    engine::Node* root = tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
    tw.Frames(30);
    const std::vector<std::string> paths = engine::Resources::SpritePaths();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(paths.size(), 50u);
    for (const std::string& path : paths) EXPECT_FALSE(engine::Resources::LoadSprite(path)->painted()) << path;
    const engine::SpritePtr coin = engine::Resources::LoadSprite("UI/Common/jinbi");
    // Asking for the pixels is what paints the sprite. The address is kept to show that later
    // calls return the same buffer rather than painting a new one.
    const std::uint8_t* first = coin->Pixels().data();
    EXPECT_TRUE(coin->painted());
    EXPECT_EQ(coin->Pixels().size(), size_t(coin->width * coin->height * 4));
    EXPECT_EQ(coin->Pixels().data(), first) << "painted once";
    tw.world.DestroyImmediate(root);
    engine::Resources::Clear();
}

}   // namespace
