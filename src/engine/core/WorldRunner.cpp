/*
 * Turns a run length or a stop condition into World::Frame calls, either through Step with one
 * constant frame time, or through FrameRealtime with the time measured since its previous call and
 * no afterFrame.
 */
#include "engine/core/WorldRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine {

void WorldRunner::Step() {
    world_.Frame(frameTime_);
    if (afterFrame) afterFrame();
}

void WorldRunner::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

// The 1e-6 absorbs rounding in the division: a quotient of 60.0000005 gives 60 frames, not 61,
// while 1.2 still gives 2.
void WorldRunner::RunSeconds(double seconds) { RunFrames(int(std::ceil(seconds / frameTime_ - 1e-6))); }

// Counted in frames, not by the world's clock, which stands while the game is paused.
bool WorldRunner::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int frames = int(std::ceil(maxSeconds / frameTime_ - 1e-6));
    for (int i = 0; !done(); ++i) {
        // Tested after done(), so a condition met by the last allowed frame still counts as
        // success.
        if (i >= frames) return false;
        Step();
    }
    return true;
}

void WorldRunner::FrameRealtime() {
    const auto now = std::chrono::steady_clock::now();
    // A stall (a debugger, a suspended window, a hidden page) must not turn into a leap.
    const double since = lastRealtime_ == std::chrono::steady_clock::time_point{}
                             ? double(frameTime_)
                             : std::min(0.1, std::chrono::duration<double>(now - lastRealtime_).count());
    // Stored before the frame runs, so the next measurement includes this frame's own work and any
    // sleep after it.
    lastRealtime_ = now;
    world_.Frame(since > 0.0 ? float(since) : frameTime_);
}

void WorldRunner::RunRealtime(const std::function<bool()>& keepRunning, int targetFps) {
    using clock = std::chrono::steady_clock;
    while (keepRunning()) {
        const int fps = targetFps > 0 ? targetFps : Application::targetFrameRate();
        // At least 1, so a target rate of zero or below cannot divide by zero.
        const auto budget = std::chrono::duration<double>(1.0 / std::max(1, fps));
        const auto frameStart = clock::now();
        FrameRealtime();
        const auto spent = clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
}

}   // namespace engine
