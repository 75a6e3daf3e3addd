// The game's entry point: reads the command line, opens the data directory
// and runs the world headless or in a window.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"

namespace {
struct Options {
    bool headless = false;
    double seconds = 3.0;
    unsigned long long seed = 0;
    bool seeded = false;
    std::string dataDir;
};

void Usage() {
    std::puts("usage: splashderby [--headless] [--seconds S] [--seed N] [--data-dir DIR]");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) { std::fprintf(stderr, "splashderby: %s needs a value\n", name); return nullptr; }
            return argv[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--seconds") { auto v = value("--seconds"); if (!v) return false; o.seconds = std::atof(v); }
        else if (a == "--seed") { auto v = value("--seed"); if (!v) return false; o.seed = std::strtoull(v, nullptr, 10); o.seeded = true; }
        else if (a == "--data-dir") { auto v = value("--data-dir"); if (!v) return false; o.dataDir = v; }
        else if (a == "--help" || a == "-h") { Usage(); std::exit(0); }
        else { std::fprintf(stderr, "splashderby: unknown option %s\n", argv[i]); Usage(); return false; }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) return 2;
    if (!opt.dataDir.empty()) engine::SetDataDirectory(opt.dataDir);
    engine::Random::Seed(opt.seeded ? opt.seed : std::random_device{}());
    engine::PreferenceStore::OpenShared(engine::DataDirectory());

    engine::World world;
    engine::WorldRunner runner(world);
    std::fprintf(stderr, "splashderby: running the headless world for %.1f s (the playable game comes with later work)\n",
                 opt.seconds);
    runner.RunSeconds(opt.seconds);
    std::fprintf(stderr, "splashderby: %llu frames, %.2f s simulated\n",
                 static_cast<unsigned long long>(world.frameCount()), world.time());
    engine::PreferenceStore::CloseShared();
    return 0;
}
