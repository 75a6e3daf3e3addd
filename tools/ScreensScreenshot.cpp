// Opens a window with one of the game's screens over a plain sky and writes a PNG:
//   lobby settings arena reward alert readying score arenascore victory result arenaresult revive
// The arena screens also come with drivers' names at the lobby's limit of 16
// characters: arenascore-long, arenaresult-long.
// Run under Xvfb:
//   xvfb-run -s "-screen 0 1024x1024x24" build/test/tools/screens_screenshot lobby lobby.png
// Without a display it says so and exits 0.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "WindowShot.h"
#include "content/Content.h"
#include "content/UiPanels.h"
#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/EventSystem.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace {

const char* const kModes[] = {"lobby",       "settings", "arena",           "reward",          "alert",
                              "readying",    "score",    "arenascore",      "victory",         "result",
                              "arenaresult", "revive",   "arenascore-long", "arenaresult-long"};

void AddCar(const std::string& name, int country, int killed, int second, bool player = false) {
    auto car = std::make_shared<CarInfoItem>();
    car->Name = name;
    car->Country = country;
    car->isPlayer = player;
    car->SetKilled(killed);
    car->lastUpdateKillTime = CarInfoItem::LocalTime(std::chrono::seconds(second));
    GameManager::Instance->GetReportInfo().push_back(car);
}

void Show(engine::World& world, engine::WorldRunner& runner, std::string mode) {
    const bool longNames = mode.ends_with("-long");
    if (longNames) mode.resize(mode.size() - 5);
    CarLevelItem::LoadJson();
    CarInfoItem::LoadJson();
    content::RegisterAll();
    engine::Node* scene = world.CreateNode("Main");
    auto* save = scene->AddComponent<SaveManager>();
    save->SaveCoinCount(460);
    save->SavePlayerName("Splash");
    save->SavePlayerLevel(8);
    engine::Node* gmNode = world.CreateNode("GameManager");
    gmNode->SetActive(false);
    auto* gm = gmNode->AddComponent<GameManager>();
    GameManager::Instance = gm;
    auto* ui = scene->AddComponent<UIManager>();
    content::SetUpScreenManager(*ui, *scene);
    engine::EventSystem::Of(world);

    if (mode == "arenascore" || mode == "arenaresult") {
        gm->gameMode = GameModeArena1;
        if (longNames) {
            // The widest Latin letters, a name with spaces, the player's own
            // and a CJK name, all at the limit; the player comes tenth, the longest rank.
            AddCar("WWWWWWWWWWWWWWWW", 86, 12, 3);
            AddCar("Bartholomew Wood", 44, 11, 5);
            AddCar("Alexandrina", 81, 10, 9);
            AddCar("Konstantinopolis", 55, 9, 4);
            AddCar("\u5c0f\u6e7e\u98de\u8f66\u738b\u5c0f\u6e7e\u98de\u8f66\u738b\u5c0f\u6e7e\u98de\u8f66\u738b\u738b",
                   86, 8, 4);
            for (int i = 0; i < 4; ++i) AddCar("Maximiliana " + std::to_string(1000 + i), 49, 7 - i, 2);
            AddCar("Splash Champion1", 1, 0, 8, true);
        } else {
            AddCar("Bo", 86, 4, 3);
            AddCar("Amelia", 44, 3, 5);
            AddCar("Kenji", 81, 3, 9);
            AddCar("Lucas", 55, 2, 4);
            AddCar("Splash", 1, 1, 8, true);
            AddCar("Mia", 49, 0, 1);
        }
    }
    gm->leftTime = mode == "arenaresult" ? 0 : 37;
    gm->roundPay = mode == "arenaresult" ? 85 : 245;   // what the result screens' coin icon shows

    if (mode == "lobby" || mode == "settings" || mode == "arena" || mode == "reward" || mode == "alert")
        ui->UpdateGameState(GameStateWaiting);
    runner.RunFrames(2);
    if (mode == "settings") world.Instantiate(*ui->settingPrefab);
    if (mode == "arena" || mode == "reward") ui->ShowArenaList();
    if (mode == "reward") ui->ShowRewardView();
    if (mode == "alert") ui->ShowAlert("Congratulations! You are now Silver 1");
    if (mode == "readying") ui->UpdateGameState(GameStateReadying);
    if (mode == "score" || mode == "arenascore") ui->UpdateGameState(GameStatePlaying);
    if (mode == "victory") ui->UpdateGameState(GameStateVictory);
    if (mode == "result" || mode == "arenaresult") ui->UpdateGameState(GameStateResult);
    if (mode == "revive") ui->ShowReviveTime();
    runner.RunSeconds(mode == "arenaresult" ? 1.2 : 0.6);
}

}   // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "lobby";
    const std::string out = argc > 2 ? argv[2] : mode + ".png";
    if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes)) {
        std::fprintf(stderr,
                     "usage: screens_screenshot lobby|settings|arena|reward|alert|readying|score|arenascore|"
                     "victory|result|arenaresult|revive|arenascore-long|arenaresult-long [FILE]\n");
        return 2;
    }
    ui_test::WindowShot shot;
    shot.out = out;
    shot.clear = {0.36f, 0.72f, 0.93f, 1.f};
    shot.show = [&mode](engine::World& world, engine::WorldRunner& runner) { Show(world, runner, mode); };
    shot.teardown = [] {
        GameManager::Instance->GetReportInfo().clear();
        GameManager::Instance = nullptr;
    };
    return ui_test::DrawWindowShot(shot);
}
