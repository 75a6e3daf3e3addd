// Opens a window with one of the testers' tools shown and writes a PNG:
//   console  the log console after lines of every level went through the platform log
//   panel    the debug panel's items, opened by a finger on its corner control
//   refusal  the panel's message after an arena index it cannot use
// Run under Xvfb:
//   xvfb-run -s "-screen 0 1024x1024x24" build/test/tools/debug_tools_screenshot panel panel.png
// Without a display it says so and exits 0.
#include <cstdio>
#include <string>

#include "WindowShot.h"
#include "content/DebugPanel.h"
#include "data/Debuger.h"
#include "data/DebugerGUI.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"

namespace {

void ShowConsole(engine::World& world) {
    auto* console = world.CreateNode("Console")->AddComponent<DebugerGUI>();
    console->FontSize = 20.f;
    console->collapse = true;
    console->StackLog = false;
    world.Frame(1.f / 60.f);
    Debuger::Log("GameManager", "round loop started");
    Debuger::LogWarning("SaveManager", "scenesIndex 20 is out of range; using 0");
    Debuger::LogError("MyAppStart", "interstitial load failed: code 1002");
    engine::Log::Info("青蛙动画");
    for (int i = 0; i < 3; ++i) engine::Log::Info("the same line three times, shown once");
    engine::Log::Assert("an assertion line");
    engine::Log::Exception("an exception line");
    engine::Input::Of(world).PushKey(engine::Key::BackQuote, true);   // the tester's key opens it
}

// The panel over a lobby-less scene: the progress store and a round manager
// that only lends its arena count (its loop never starts).
void ShowPanel(engine::World& world, engine::WorldRunner& runner, bool refusal) {
    world.CreateNode("SaveManager")->AddComponent<SaveManager>()->SaveCoinCount(460);
    engine::Node* gmNode = world.CreateNode("GameManager");
    gmNode->SetActive(false);
    auto* gm = gmNode->AddComponent<GameManager>();
    gm->levelScenes.resize(15);
    GameManager::Instance = gm;
    engine::EventSystem::Of(world);
    world.Instantiate(*content::DebugPanelTemplate());
    world.Frame(1.f / 60.f);
    engine::Finger finger(world, runner);
    finger.Tap("OpenDebug");
    if (!refusal) return;
    finger.Tap("levelObj");
    finger.PressKey(engine::Key::Backspace);
    finger.Type("20");
    finger.Tap("LevelChangeAction");
}

}   // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "console";
    const std::string out = argc > 2 ? argv[2] : mode + ".png";
    if (mode != "console" && mode != "panel" && mode != "refusal") {
        std::fprintf(stderr, "usage: debug_tools_screenshot console|panel|refusal [FILE]\n");
        return 2;
    }
    ui_test::WindowShot shot;
    shot.out = out;
    shot.show = [&mode](engine::World& world, engine::WorldRunner& runner) {
        if (mode == "console") ShowConsole(world);
        else ShowPanel(world, runner, mode == "refusal");
    };
    shot.teardown = [] { GameManager::Instance = nullptr; };
    return ui_test::DrawWindowShot(shot);
}
