// The game's entry point: reads the command line, opens the data directory
// and runs the world headless or in a window. Built with SD_HEADLESS_ONLY it
// is splashderby_headless, which has no window code at all and so links
// neither SDL's video nor GL: a server or a build machine needs no display
// libraries to run the game.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <chrono>
#include <random>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autoplay.h"
#include "app/Script.h"
#include "content/Content.h"
#include "content/DebugPanel.h"
#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#ifdef SD_HEADLESS_ONLY
namespace engine { class Window; }
#else
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#endif

namespace {
struct Options {
    bool headless = false;
    double seconds = 3.0;
    bool secondsGiven = false;   // a window runs until closed unless told otherwise
    std::string screenshot;
    int frames = 30;
    unsigned long long seed = 0;
    bool seeded = false;
    std::string dataDir;
    bool debugPanel = false;     // the testers' panel, opened by its corner control
    bool autoplay = false;
    app::AutoplayOptions play;
    bool fast = false;           // frames back to back; the wall clock follows simulated time
    std::string script;
};

void Usage() {
    std::puts("usage: splashderby [--headless] [--seconds S] [--seed N] [--data-dir DIR] [--debug-panel]\n"
              "                   [--screenshot FILE.png [--frames N]]\n"
              "                   [--autoplay [--rounds N] [--mode normal|arena|mixed] [--fast]]\n"
              "                   [--script FILE]");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) { std::fprintf(stderr, "splashderby: %s needs a value\n", name); return nullptr; }
            return argv[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--seconds") { auto v = value("--seconds"); if (!v) return false; o.seconds = std::atof(v); o.secondsGiven = true; }
        else if (a == "--screenshot") { auto v = value("--screenshot"); if (!v) return false; o.screenshot = v; }
        else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return false;
            o.frames = std::atoi(v);
            if (o.frames < 1) { std::fprintf(stderr, "splashderby: --frames needs a whole number of at least 1\n"); return false; }
        }
        else if (a == "--seed") { auto v = value("--seed"); if (!v) return false; o.seed = std::strtoull(v, nullptr, 10); o.seeded = true; }
        else if (a == "--data-dir") { auto v = value("--data-dir"); if (!v) return false; o.dataDir = v; }
        else if (a == "--debug-panel") o.debugPanel = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--fast") o.fast = true;
        else if (a == "--rounds") {
            auto v = value("--rounds");
            if (!v) return false;
            o.play.rounds = std::atoi(v);
            if (o.play.rounds < 1) { std::fprintf(stderr, "splashderby: --rounds needs a whole number of at least 1\n"); return false; }
        }
        else if (a == "--mode") {
            auto v = value("--mode");
            if (!v) return false;
            if (!app::ParseAutoplayMode(v, o.play.mode)) { std::fprintf(stderr, "splashderby: --mode is normal, arena or mixed, not %s\n", v); return false; }
        }
        else if (a == "--script") { auto v = value("--script"); if (!v) return false; o.script = v; }
        else if (a == "--help" || a == "-h") { Usage(); std::exit(0); }
        else { std::fprintf(stderr, "splashderby: unknown option %s\n", argv[i]); Usage(); return false; }
    }
    return true;
}
#ifndef SD_HEADLESS_ONLY
// Renders a fixed number of frames at the fixed frame time, so the same
// command gives the same picture, and writes the last one.
int RunScreenshot(engine::World& world, engine::Window& window, const Options& opt) {
    for (int i = 0; i < opt.frames; ++i) {
        window.PumpEvents(world);
        world.Frame(engine::WorldRunner::kDefaultFrameTime);
        if (i + 1 < opt.frames) window.Present();
    }
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    window.ReadPixels(rgba, w, h);
    window.Present();
    if (!engine::WritePng(opt.screenshot, rgba, w, h)) return 1;
    std::fprintf(stderr, "splashderby: wrote %s (%d x %d, frame %d)\n", opt.screenshot.c_str(), w, h, opt.frames);
    return 0;
}

int RunDriven(engine::World& world, engine::Window* window, const Options& opt);

int RunWindowedLoop(engine::World& world, engine::Window& window, const Options& opt) {
    if (!opt.screenshot.empty()) return RunScreenshot(world, window, opt);
    if (opt.autoplay || !opt.script.empty()) return RunDriven(world, &window, opt);
    engine::WorldRunner runner(world);
    bool drawn = false;
    // Each turn shows the frame drawn last, then gathers input for the next.
    runner.RunRealtime([&] {
        if (drawn) window.Present();
        drawn = true;
        if (!window.PumpEvents(world)) return false;
        return !(opt.secondsGiven && world.time() >= opt.seconds);
    }, 0);
    return 0;
}

// The 3D renderer is the world's first system and the UI's back end comes
// after it: systems draw in the order they were added, and the UI goes on top.
void InstallDrawing(engine::World& world, engine::Window& window) {
    world.AddSystem<engine::Renderer>(window);
    engine::GuiRendererGL::Install(world);
}

// On a desktop without a display SDL would fall back to an invisible
// off-screen window; the game is better off headless then. Elsewhere (phones)
// and when a video driver is named explicitly, SDL decides.
bool DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
#else
    return true;
#endif
}
#endif  // SD_HEADLESS_ONLY

void RunHeadless(engine::World& world, const Options& opt) {
    engine::WorldRunner runner(world);
    std::fprintf(stderr, "splashderby: running the headless game for %.1f s\n", opt.seconds);
    runner.RunSeconds(opt.seconds);
    std::fprintf(stderr, "splashderby: %llu frames, %.2f s simulated\n",
                 static_cast<unsigned long long>(world.frameCount()), world.time());
}

// Autoplay and scripts drive the world frame by frame; a window shows each
// frame, and unless the run is fast the frames keep pace with the wall clock.
int RunDriven(engine::World& world, [[maybe_unused]] engine::Window* window, const Options& opt) {
    engine::WorldRunner runner(world);
    const auto start = std::chrono::steady_clock::now();
    const double simStart = world.time();
    bool quit = false;
    runner.afterFrame = [&] {
#ifndef SD_HEADLESS_ONLY
        if (window) {
            window->Present();
            if (!window->PumpEvents(world)) quit = true;
        }
#endif
        if (!opt.fast) std::this_thread::sleep_until(start + std::chrono::duration<double>(world.time() - simStart));
        if (quit) {
            std::fprintf(stderr, "splashderby: window closed\n");
            std::exit(0);
        }
    };
    if (!opt.script.empty()) {
        app::ScriptHooks hooks;
#ifndef SD_HEADLESS_ONLY
        if (window)
            hooks.screenshot = [&](const std::string& file) {
                std::vector<unsigned char> rgba;
                int w = 0, h = 0;
                window->ReadPixels(rgba, w, h);
                return engine::WritePng(file, rgba, w, h);
            };
#endif
        return app::RunScript(opt.script, world, runner, hooks, stdout) ? 0 : 1;
    }
    return app::RunAutoplay(world, runner, opt.play, stdout) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) return 2;
    if (!opt.dataDir.empty()) engine::SetDataDirectory(opt.dataDir);
    engine::Random::Seed(opt.seeded ? opt.seed : std::random_device{}());
    engine::PreferenceStore::OpenShared(engine::DataDirectory());

#ifdef SD_HEADLESS_ONLY
    if (!opt.screenshot.empty()) {
        std::fprintf(stderr, "splashderby: this build has no window, so --screenshot needs splashderby instead\n");
        return 2;
    }
    engine::Window* const window = nullptr;
#else
    // The window is opened first and closed last: the world's renderer needs its GL context.
    std::unique_ptr<engine::Window> window;
    if (!opt.headless) {
        std::string error = "no display";
        if (DisplayAvailable()) window = engine::Window::Open({}, error);
        if (!window) {
            if (!opt.screenshot.empty()) {
                std::fprintf(stderr, "splashderby: --screenshot needs a window: %s\n", error.c_str());
                return 1;
            }
            std::fprintf(stderr, "splashderby: no window (%s); running headless\n", error.c_str());
        }
    } else if (!opt.screenshot.empty()) {
        std::fprintf(stderr, "splashderby: --screenshot draws in a window and cannot be combined with --headless\n");
        return 2;
    }
#endif
    int rc = 0;
    {
        engine::World world;
        // A fast run follows simulated time on the wall clock too, so that a
        // seeded run plays the same rounds twice.
        if (opt.fast) {
            const std::int64_t base = engine::Clock::NowMillis();
            engine::Clock::SetSource([&world, base] { return base + std::int64_t(world.time() * 1000.0); });
        }
        engine::NavSystem::Of(world).SetDeterministic(opt.fast || opt.seeded || !window);
#ifndef SD_HEADLESS_ONLY
        if (window) InstallDrawing(world, *window);
#endif
        content::RegisterAll();
        world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
        if (opt.debugPanel) world.Instantiate(*content::DebugPanelTemplate());
#ifndef SD_HEADLESS_ONLY
        if (window) rc = RunWindowedLoop(world, *window, opt);
        else
#endif
        if (opt.autoplay || !opt.script.empty()) rc = RunDriven(world, nullptr, opt);
        else RunHeadless(world, opt);
#ifndef SD_HEADLESS_ONLY
        if (window) engine::GuiRendererGL::Uninstall(world);
#endif
        engine::Clock::SetSource(nullptr);
    }
#ifndef SD_HEADLESS_ONLY
    window.reset();
#endif
    engine::PreferenceStore::CloseShared();
    return rc;
}
