#pragma once
// Drives a World: a fixed frame time for tests and seeded headless runs, or
// real time for the game. Nothing else calls World::Frame.
#include <chrono>
#include <functional>

namespace engine {

class World;

class WorldRunner {
public:
    static constexpr float kDefaultFrameTime = 1.f / 60.f;

    explicit WorldRunner(World& world, float frameTime = kDefaultFrameTime) : world_(world), frameTime_(frameTime) {}

    void RunFrames(int frames);                                            // fixed frame time
    void RunSeconds(double seconds);                                       // whole frames covering the time
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);   // false on timeout
    // Real time at up to targetFps until keepRunning says stop; frames are
    // measured, so the game runs at wall-clock speed however long a frame takes.
    // targetFps 0 follows Application::targetFrameRate(), read again every frame.
    void RunRealtime(const std::function<bool()>& keepRunning, int targetFps = 0);
    // One real-time frame, timed from the previous one: for a loop that
    // something else paces (the browser's animation frames), and RunRealtime's step.
    void FrameRealtime();

    float frameTime() const { return frameTime_; }

    // Called after every fixed-time frame (RunFrames, RunSeconds, RunUntil):
    // a window shows the frame and gathers input there, and a paced run
    // sleeps to keep simulated time with the wall clock.
    std::function<void()> afterFrame;

private:
    void Step();

    World& world_;
    float frameTime_;
    std::chrono::steady_clock::time_point lastRealtime_{};   // none yet: the first frame takes frameTime_
};

}   // namespace engine
