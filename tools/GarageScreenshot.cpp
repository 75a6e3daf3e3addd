// Opens the game's window on the main scene, waits for the lobby, opens the
// garage with a finger and writes a PNG of the carousel:
//   xvfb-run -s "-screen 0 1024x1024x24" build/test/tools/garage_screenshot garage.png [STEPS] [COINS]
// STEPS taps of the right arrow are made first (each followed by its slide),
// with COINS in the balance. Without a display it says so and exits 0.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Content.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/Finger.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "support/TestWorld.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "garage.png";
    const int steps = argc > 2 ? std::atoi(argv[2]) : 0;
    const int coins = argc > 3 ? std::atoi(argv[3]) : 1500;
    std::string error;
    auto window = engine::Window::Open({}, error);
    if (!window) {
        std::printf("no window (%s): nothing drawn\n", error.c_str());
        return 0;
    }
    engine::Log::SetEchoToStderr(false);
    const auto dataDir = testing_support::FreshTempDir("sdgarage");
    engine::PreferenceStore::OpenShared(dataDir);
    bool ok = false;
    {
        engine::World world;
        engine::WorldRunner runner(world);
        world.AddSystem<engine::Renderer>(*window);   // the scene first, the UI over it
        engine::GuiRendererGL::Install(world);
        content::RegisterAll();
        world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
        engine::Finger finger(world, runner);
        if (!runner.RunUntil([&] { return finger.ScreenPointOf("PickCar").has_value(); }, 20.0)) {
            std::printf("the lobby never showed its garage control\n");
        } else {
            if (SaveManager::Instance) SaveManager::Instance->SaveCoinCount(coins);
            finger.Tap("PickCar");
            for (int i = 0; i < steps; ++i) {
                finger.Tap("rightBtnObj");
                runner.RunSeconds(0.7);
            }
            runner.RunSeconds(0.3);   // a little idle spin on the middle car
            std::vector<unsigned char> pixels;
            int w = 0, h = 0;
            window->PumpEvents(world);
            world.Frame(engine::WorldRunner::kDefaultFrameTime);
            window->ReadPixels(pixels, w, h);
            window->Present();
            ok = engine::WritePng(out, pixels, w, h);
        }
        engine::GuiRendererGL::Uninstall(world);
    }
    window.reset();
    engine::PreferenceStore::CloseShared();
    std::filesystem::remove_all(dataDir);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
    return ok ? 0 : 1;
}
