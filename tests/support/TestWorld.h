#pragma once
// The fixture every test builds on: a world with a fixed frame time, a seeded
// generator, a test clock, a quiet log and a fresh data directory.
#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"

namespace testing_support {

std::filesystem::path FreshTempDir(const char* prefix = "sdtest");

struct TestWorld {
    explicit TestWorld(std::uint64_t seed = 12345);
    ~TestWorld();

    engine::World world;
    engine::WorldRunner runner{world};
    engine::TestClock clock;
    std::filesystem::path dataDir;

    void Frames(int n) { runner.RunFrames(n); }
    void Seconds(double s) { runner.RunSeconds(s); }
    bool Until(const std::function<bool()>& done, double maxSeconds = 60.0) {
        return runner.RunUntil(done, maxSeconds);
    }
};

}   // namespace testing_support
