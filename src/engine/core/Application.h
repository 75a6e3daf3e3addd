#pragma once
// The application as the platform sees it: the frame rate the game asks for,
// whether the app is in the background, and the platform's name and version.
// One per process. The window (or a test) reports pause and resume through
// SetPaused, which reaches every active behaviour's OnApplicationPause.
#include <string>

namespace engine {

class World;

class Application {
public:
    static constexpr int kDefaultFrameRate = 60;

    static int targetFrameRate();              // frames per second the real-time loop aims at
    static void SetTargetFrameRate(int fps);   // fps <= 0 means the default

    static bool isPaused();   // true while the app is in the background
    // Records the new state and, when it changed, calls OnApplicationPause(paused)
    // on every active behaviour of the world. A repeat of the same state is ignored.
    static void SetPaused(World& world, bool paused);

    static const char* platform();   // "Linux", "Android", "Windows", "macOS", …
    static std::string version();    // the engine's version text

    static void Reset();   // defaults again: tests start from a clean process state
};

}   // namespace engine
