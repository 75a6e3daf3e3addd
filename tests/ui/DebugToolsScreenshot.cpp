// Opens a window with one of the testers' tools shown and writes a PNG:
//   console  the log console after lines of every level went through the platform log
//   panel    the debug panel's items, opened by a finger on its corner control
//   refusal  the panel's message after an arena index it cannot use
// Run under Xvfb:
//   xvfb-run -s "-screen 0 1024x1024x24" build/dev/tests/ui/debug_tools_screenshot panel panel.png
// Without a display it says so and exits 0.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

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
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Screen.h"
#include "game/GameManager.h"
#include "support/TestWorld.h"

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

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "console";
    const std::string out = argc > 2 ? argv[2] : mode + ".png";
    if (mode != "console" && mode != "panel" && mode != "refusal") {
        std::fprintf(stderr, "usage: debug_tools_screenshot console|panel|refusal [FILE]\n");
        return 2;
    }
    // A bare SDL window: the game's window also starts the immediate-mode back
    // ends for its own context, which the UI's back end would then meet twice.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no display (%s): nothing drawn\n", SDL_GetError());
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int w = 540, h = 960;
    SDL_Window* window = SDL_CreateWindow("debug tools", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::printf("no GL 3.3 context (%s)\n", SDL_GetError());
        return 1;
    }
    engine::Screen::SetSize(w, h);
    engine::Log::SetEchoToStderr(false);
    const auto dataDir = testing_support::FreshTempDir("sdshot");
    engine::PreferenceStore::OpenShared(dataDir);
    bool ok = false;
    {
        engine::World world;
        engine::WorldRunner runner(world);
        engine::GuiRendererGL::Install(world);
        if (mode == "console") ShowConsole(world);
        else ShowPanel(world, runner, mode == "refusal");
        std::vector<unsigned char> pixels(size_t(w) * h * 4), rows(pixels.size());
        for (int frame = 0; frame < 4; ++frame) {
            glViewport(0, 0, w, h);
            glClearColor(0.16f, 0.55f, 0.85f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            world.Frame(1.f / 60.f);
            if (frame == 3) glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            SDL_GL_SwapWindow(window);
        }
        for (int y = 0; y < h; ++y)   // GL rows run bottom to top
            std::copy_n(&pixels[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &rows[size_t(y) * w * 4]);
        ok = engine::WritePng(out, rows, w, h);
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
