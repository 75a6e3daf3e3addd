/*
 * Holds the process-wide frame rate and pause state in file-level variables, and passes pause
 * changes on to the world it is given.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

#ifndef SD_ENGINE_VERSION
#define SD_ENGINE_VERSION "0.0.0"
#endif

namespace engine {

namespace {
int gTargetFrameRate = Application::kDefaultFrameRate;
bool gPaused = false;
}   // namespace

int Application::targetFrameRate() { return gTargetFrameRate; }

void Application::SetTargetFrameRate(int fps) { gTargetFrameRate = fps > 0 ? fps : kDefaultFrameRate; }

bool Application::isPaused() { return gPaused; }

void Application::SetPaused(World& world, bool paused) {
    // Platforms report focus and background changes more than once; behaviours
    // care about the change, not the report.
    if (paused == gPaused) return;
    // Stored before the broadcast, so a behaviour that asks isPaused while handling it sees the
    // new state.
    gPaused = paused;
    world.BroadcastApplicationPause(paused);
}

// Android is tested before Linux because its compilers define __linux__ too.
const char* Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

std::string Application::version() { return SD_ENGINE_VERSION; }

// Sets the state directly, so no behaviour hears of a resume.
void Application::Reset() {
    gTargetFrameRate = kDefaultFrameRate;
    gPaused = false;
}

}   // namespace engine
