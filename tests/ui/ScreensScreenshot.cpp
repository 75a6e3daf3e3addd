// Opens a window with one of the game's screens over a plain sky and writes a PNG:
//   lobby settings arena reward alert readying score arenascore victory result arenaresult revive
// Run under Xvfb:
//   xvfb-run -s "-screen 0 1024x1024x24" build/dev/tests/ui/screens_screenshot lobby lobby.png
// Without a display it says so and exits 0.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "content/Content.h"
#include "content/UiPanels.h"
#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Screen.h"
#include "game/GameManager.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace {

// Show compares against these same words and the usage text in main repeats them, so a new mode
// has to be added in all three places.
const char* const kModes[] = {"lobby", "settings", "arena", "reward", "alert", "readying", "score",
                              "arenascore", "victory", "result", "arenaresult", "revive"};

// Needs GameManager::Instance to be set already, as Show does before its first call.
void AddCar(const std::string& name, int country, int killed, int second, bool player = false) {
    auto car = std::make_shared<CarInfoItem>();
    car->Name = name;
    car->Country = country;
    car->isPlayer = player;
    car->SetKilled(killed);
    car->lastUpdateKillTime = CarInfoItem::LocalTime(std::chrono::seconds(second));
    GameManager::Instance->GetReportInfo().push_back(car);
}

void Show(engine::World& world, engine::WorldRunner& runner, const std::string& mode) {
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
    // The manager's node is inactive, which keeps the round loop from starting, so Instance is set
    // by hand here. AddCar below depends on it.
    GameManager::Instance = gm;
    auto* ui = scene->AddComponent<UIManager>();
    content::SetUpScreenManager(*ui, *scene);
    engine::EventSystem::Of(world);

    if (mode == "arenascore" || mode == "arenaresult") {
        // The mode is set before UpdateGameState further down, since it decides between the normal
        // and the arena panels.
        gm->gameMode = GameModeArena1;
        AddCar("Bo", 86, 4, 3);
        AddCar("Amelia", 44, 3, 5);
        AddCar("Kenji", 81, 3, 9);
        AddCar("Lucas", 55, 2, 4);
        // With 1 kill the player ranks fifth, behind Bo, Amelia, Kenji and Lucas, so the board
        // also has to show the player's own row below the top three.
        AddCar("Splash", 1, 1, 8, true);
        AddCar("Mia", 49, 0, 1);
    }
    gm->leftTime = mode == "arenaresult" ? 0 : 37;

    // The dialogs are drawn over the lobby, so their modes start from it as well, and two frames
    // pass before a dialog is opened.
    if (mode == "lobby" || mode == "settings" || mode == "arena" || mode == "reward" || mode == "alert")
        ui->UpdateGameState(GameStateWaiting);
    runner.RunFrames(2);
    if (mode == "settings") world.Instantiate(*ui->settingPrefab);
    if (mode == "arena" || mode == "reward") ui->ShowArenaList();
    // The reward view goes on top of the arena list opened by the line before, so this mode runs
    // both.
    if (mode == "reward") ui->ShowRewardView();
    if (mode == "alert") ui->ShowAlert("Congratulations! You are now Silver 1");
    if (mode == "readying") ui->UpdateGameState(GameStateReadying);
    if (mode == "score" || mode == "arenascore") ui->UpdateGameState(GameStatePlaying);
    if (mode == "victory") ui->UpdateGameState(GameStateVictory);
    if (mode == "result" || mode == "arenaresult") ui->UpdateGameState(GameStateResult);
    if (mode == "revive") ui->ShowReviveTime();
    // The arena report waits a second after a loss, so its picture needs more than that.
    runner.RunSeconds(mode == "arenaresult" ? 1.2 : 0.6);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "lobby";
    const std::string out = argc > 2 ? argv[2] : mode + ".png";
    // A wrong mode is turned down before SDL starts, with exit code 2 to tell it from the drawing
    // failures, which return 1.
    if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes)) {
        std::fprintf(stderr, "usage: screens_screenshot lobby|settings|arena|reward|alert|readying|score|arenascore|"
                             "victory|result|arenaresult|revive [FILE]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no display (%s): nothing drawn\n", SDL_GetError());
        // A machine without a display counts as success, so a headless run does not fail; a
        // display without a usable GL context returns 1.
        return 0;
    }
    // SDL applies these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int w = 540, h = 960;
    SDL_Window* window = SDL_CreateWindow("screens", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::printf("no GL 3.3 context (%s)\n", SDL_GetError());
        return 1;
    }
    engine::Screen::SetSize(w, h);
    engine::Log::SetEchoToStderr(false);
    // Show saves coins, a name and a level; a fresh directory keeps them out of any existing
    // store.
    const auto dataDir = testing_support::FreshTempDir("sdscreens");
    engine::PreferenceStore::OpenShared(dataDir);
    bool ok = false;
    {
        // The inner block ends the world's life before the preference store is closed and the GL
        // context deleted.
        engine::World world;
        engine::WorldRunner runner(world);
        engine::GuiRendererGL::Install(world);
        Show(world, runner, mode);
        std::vector<unsigned char> pixels(size_t(w) * h * 4), rows(pixels.size());
        for (int frame = 0; frame < 4; ++frame) {
            glViewport(0, 0, w, h);
            glClearColor(0.36f, 0.72f, 0.93f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            world.Frame(1.f / 60.f);
            // Only the last of the four frames is kept. It is read before the swap, because the
            // back buffer's contents are undefined afterwards.
            if (frame == 3) glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            SDL_GL_SwapWindow(window);
        }
        // For h = 960, output row 0 is copied from GL row 959 and output row 959 from GL row 0.
        // Each row is w * 4 bytes, one byte per RGBA channel.
        for (int y = 0; y < h; ++y)   // GL rows run bottom to top
            std::copy_n(&pixels[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &rows[size_t(y) * w * 4]);
        ok = engine::WritePng(out, rows, w, h);
        // The records are cleared while Instance is still valid, and Instance is reset before the
        // world destroys the manager it points to.
        GameManager::Instance->GetReportInfo().clear();
        engine::GuiRendererGL::Uninstall(world);
        GameManager::Instance = nullptr;
    }
    engine::PreferenceStore::CloseShared();
    std::filesystem::remove_all(dataDir);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
    return ok ? 0 : 1;
}
