/*
 * Resets the engine state that all tests in a process share, such as the log threshold, random
 * seed and preference store, and gives each world its own data directory.
 */
#include "support/TestWorld.h"

#include <unistd.h>
#include <atomic>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"

namespace testing_support {

std::filesystem::path FreshTempDir(const char* prefix) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the counter separates
    // directories within one.
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(prefix) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestWorld::TestWorld(std::uint64_t seed) : dataDir(FreshTempDir()) {
    engine::Log::SetStderrThreshold(engine::LogLevel::Warning);
    engine::Application::Reset();
    engine::Random::Seed(seed);
    engine::SetDataDirectory(dataDir);
    engine::PreferenceStore::OpenShared(dataDir);
}

TestWorld::~TestWorld() {
    // The store is closed before its directory is deleted. A failed delete is ignored, since a
    // destructor should not throw.
    engine::PreferenceStore::CloseShared();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

}   // namespace testing_support
