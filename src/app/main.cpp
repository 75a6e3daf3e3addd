// The game's entry point: reads the command line, opens the data directory
// and runs the world headless or in a window. Built with SD_HEADLESS_ONLY it
// is splashderby_headless, which has no window code at all and so links
// neither SDL's video nor GL: a server or a build machine needs no display
// libraries to run the game.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "app/Script.h"
#include "content/Content.h"
#include "content/DebugPanel.h"
#include "content/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/nav/NavSystem.h"
#ifdef SD_HEADLESS_ONLY
namespace engine {
class Window;
}
#else
#include <filesystem>

#include "engine/audio/Vibration.h"
#include "engine/audio/sdl/DeviceAudioOutput.h"
#include "engine/gui/Font.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#endif

namespace {
using app::Options;

// --startup-time: the wall time from the program's start to the first frame shown (in a
// window, once it is presented), for measuring the start.
const std::chrono::steady_clock::time_point gStarted = std::chrono::steady_clock::now();
void ReportStartup(const Options& opt) {
    static bool reported = false;
    if (!opt.startupTime || reported) return;
    reported = true;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStarted).count();
    std::fprintf(stderr, "splashderby: first frame shown after %.1f ms\n", ms);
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
void InstallAudioOnce(engine::World& world);

// One real-time turn of the windowed game, before each frame: shows the frame
// drawn last, then gathers input for the next.
class RealtimeGame {
public:
    RealtimeGame(engine::World& world, engine::Window& window, const Options& opt)
        : world_(world), window_(window), opt_(opt), runner_(world) {}

    engine::WorldRunner& runner() { return runner_; }

    bool BeforeFrame() {
        if (drawn_) {
            window_.Present();
            ReportStartup(opt_);
            if (!shown_) app::platform::FirstFrameShown();
            shown_ = true;
            InstallAudioOnce(world_);
        }
        drawn_ = true;
        if (!window_.PumpEvents(world_)) return false;
        return !(opt_.secondsGiven && world_.time() >= opt_.seconds);
    }

private:
    engine::World& world_;
    engine::Window& window_;
    const Options opt_;
    engine::WorldRunner runner_;
    bool drawn_ = false, shown_ = false;
};

// Returned when the browser goes on running the game after main returns.
constexpr int kRunsOn = -1;

int RunWindowedLoop(engine::World& world, engine::Window& window, const Options& opt) {
    if (!opt.screenshot.empty()) return RunScreenshot(world, window, opt);
    if (opt.autoplay || !opt.script.empty()) return RunDriven(world, &window, opt);
    auto game = std::make_unique<RealtimeGame>(world, window, opt);
    if (app::platform::RunRealtime(game->runner(), [g = game.get()] { return g->BeforeFrame(); })) {
        game.release();   // the page's animation frames use it from now on
        return kRunsOn;
    }
    return 0;
}

// The 3D renderer is the world's first system and the UI's back end comes
// after it: systems draw in the order they were added, and the UI goes on top.
void InstallDrawing(engine::World& world, engine::Window& window) {
    world.AddSystem<engine::Renderer>(window);
    engine::GuiRendererGL::Install(world);
}

// A failure the player must see: a box where the desktop can show one, and
// one line on standard error. Never a quiet fall-back to headless: that is
// chosen only by --headless (or by the play script when there is no display).
int Fail(const std::string& what) {
    std::fprintf(stderr, "splashderby: %s\n", what.c_str());
    engine::Window::ShowErrorBox("Splash Derby cannot start", what);
    return 1;
}

// Without its font every label of the game would be blank.
bool FontFound(std::string& error) {
    std::error_code ec;
    for (const std::string& p : engine::FontSearchPaths()) {
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        if (engine::Font::Default().loaded()) return true;
        error = engine::Font::Default().error();   // there, but unreadable
        return false;
    }
    error = std::string("the font WenQuanYi Micro Hei is missing: install the Debian package ") +
            engine::Font::kPackage + " (or point SD_FONT at a TTF/TTC file)";
    return false;
}

// The device plays the world's mixer. Without one (no sound card, no sound
// server: build machines) the game plays on silently.
void InstallAudio(engine::World& world) {
    engine::AudioSystem& audio = engine::AudioSystem::Of(world);
    std::string error;
    if (auto device = engine::DeviceAudioOutput::Open(audio.mixer(), error)) audio.SetOutput(std::move(device));
    else engine::Log::Warning("[Audio] no audio device (" + error + "); playing silently");
    engine::InstallDeviceRumble(engine::Vibration::Of(world));
}

// Opening the sound device can take a tenth of a second or more (SDL tries
// its drivers in turn), so it waits until the first frame is on screen; a
// tune asked for meanwhile starts once the device is open.
void InstallAudioOnce(engine::World& world) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallAudio(world);
}

// On a desktop without a display SDL would fall back to an invisible
// off-screen window, which nobody sees. Elsewhere (phones) and when a video
// driver is named explicitly, SDL decides.
bool DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
#else
    return true;
#endif
}
#endif   // SD_HEADLESS_ONLY

// Every sound and tune as DIR/<name>.wav ("Sound/Bump" is Sound_Bump.wav),
// so that anyone can listen to them without playing.
int RenderSounds(const std::string& dir) {
    content::RegisterSounds();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "splashderby: cannot make the folder %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const std::string& name : engine::SoundBank::Names()) {
        std::string file = name;
        for (char& c : file)
            if (c == '/') c = '_';
        const std::string path = (std::filesystem::path(dir) / (file + ".wav")).string();
        const engine::SoundPtr sound = engine::SoundBank::Get(name);
        std::string error;
        if (!sound || !engine::WriteWav(path, *sound, error)) {
            std::fprintf(stderr, "splashderby: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "splashderby: wrote %s (%.2f s)\n", path.c_str(), sound->seconds());
    }
    return 0;
}

void RunHeadless(engine::World& world, const Options& opt) {
    engine::WorldRunner runner(world);
    std::fprintf(stderr, "splashderby: running the headless game for %.1f s\n", opt.seconds);
    runner.afterFrame = [&] { ReportStartup(opt); };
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
            ReportStartup(opt);
            InstallAudioOnce(world);
            if (!window->PumpEvents(world)) quit = true;
        }
#endif
        ReportStartup(opt);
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
}   // namespace

int main(int argc, char** argv) {
    Options opt;
    if (const app::ParseOutcome parsed = app::ParseCommandLine(argc, argv, opt, stdout, stderr); !parsed.run)
        return parsed.status;
    if (!opt.renderSounds.empty()) return RenderSounds(opt.renderSounds);
    if (!opt.dataDir.empty()) engine::SetDataDirectory(opt.dataDir);
    engine::Random::Seed(opt.seeded ? opt.seed : std::random_device{}());
    std::string why;
    const std::filesystem::path dataDir = engine::DataDirectory(&why);
    if (dataDir.empty()) {
        std::fprintf(
            stderr,
            "splashderby: nowhere to keep saved progress: %s; set HOME or XDG_DATA_HOME, or give --data-dir DIR\n",
            why.c_str());
        return 1;
    }
    // Two games on one store would interleave their writes; the lock lives as long as the process.
    engine::FolderLock folderLock;
    switch (folderLock.Acquire(dataDir, &why)) {
    case engine::FolderLock::Result::kHeld: break;
    case engine::FolderLock::Result::kInUse:
        std::fprintf(stderr, "splashderby: the data folder %s is in use by another game\n", dataDir.c_str());
        return 1;
    case engine::FolderLock::Result::kUnavailable:
        // The store itself then says whether progress can be saved.
        std::fprintf(stderr, "splashderby: cannot lock the data folder (%s)\n", why.c_str());
        break;
    }
    app::platform::OpenStore(dataDir);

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
        std::string error =
            "no display (DISPLAY and WAYLAND_DISPLAY are unset): start it on a desktop, under xvfb-run "
            "(Debian package xvfb), or with --headless";
        engine::Window::Options wo;
        wo.fitToDisplay = opt.windowWidth == 0;
        if (opt.windowWidth > 0) {
            wo.width = opt.windowWidth;
            wo.height = opt.windowHeight;
        }
        wo.fullscreen = opt.fullscreen;
        if (DisplayAvailable()) window = engine::Window::Open(wo, error);
        if (!window) {
            engine::PreferenceStore::CloseShared();
            return Fail(error);
        }
        if (!FontFound(error)) {
            window.reset();
            engine::PreferenceStore::CloseShared();
            return Fail(error);
        }
    } else if (!opt.screenshot.empty()) {
        std::fprintf(stderr, "splashderby: --screenshot draws in a window and cannot be combined with --headless\n");
        return 2;
    }
#endif
    int rc = 0;
    {
        // On the heap: in the browser it outlives main (see kRunsOn).
        auto worldOwner = std::make_unique<engine::World>();
        engine::World& world = *worldOwner;
        // A fast run follows simulated time on the wall clock too, so that a
        // seeded run plays the same rounds twice.
        if (opt.fast) {
            const std::int64_t base = engine::Clock::NowMillis();
            engine::Clock::SetSource([&world, base] { return base + std::int64_t(world.time() * 1000.0); });
        }
        engine::NavSystem::Of(world).SetDeterministic(opt.fast || opt.seeded || !window ||
                                                      !app::platform::HasThreads());
        app::platform::Attach(world);
#ifndef SD_HEADLESS_ONLY
        if (window) {
            InstallDrawing(world, *window);   // the sound device opens after the first frame
        }
#endif
        engine::AudioSystem::Of(world).SetMuted(opt.mute);
        content::RegisterAll();
        world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
        if (opt.debugPanel) world.Instantiate(*content::DebugPanelTemplate());
#ifndef SD_HEADLESS_ONLY
        if (window) {
            rc = RunWindowedLoop(world, *window, opt);
            if (rc == kRunsOn) {
                // Nothing is torn down: the page's frames carry on with it all.
                worldOwner.release();
                window.release();
                return 0;
            }
        } else
#endif
            if (opt.autoplay || !opt.script.empty())
            rc = RunDriven(world, nullptr, opt);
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
    // Whatever went to standard output (round results, state lines) must have
    // arrived: lost output is a failed run, not a quiet success. (A driver
    // that failed to write has said so already.)
    if (rc == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        std::fprintf(stderr, "splashderby: cannot write to standard output: %s\n", std::strerror(errno));
        rc = 1;
    }
    return rc;
}
