// How much faster than real time a whole round runs headless: the built-in
// player plays one arena round (60 s, revivals keep the field full) on the
// ten-car island, with everything but drawing running as in the game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/Autoplay.h"
#include "content/Arenas.h"
#include "content/Content.h"
#include "data/SaveManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/nav/NavSystem.h"
#include "game/GameManager.h"

namespace {

constexpr int kTenCarArena = 12;   // nine computer-driven cars and the player

// Simulated and wall seconds summed over the benchmark's rounds, and the
// number of cars the last round's line reported.
struct RoundTotals {
    double simulated = 0.0, wall = 0.0;
    int cars = 0;
};

// Plays one round of the built-in player in a fresh world, after `choose`
// has picked the arena; only the round itself is timed.
template <typename Choose>
void PlayOneRound(benchmark::State& state, app::AutoplayMode mode, Choose&& choose, RoundTotals& totals) {
    engine::Random::Seed(7);
    engine::World world;
    const std::int64_t base = engine::Clock::NowMillis();
    engine::Clock::SetSource([&world, base] { return base + std::int64_t(world.time() * 1000.0); });
    engine::NavSystem::Of(world).SetDeterministic(true);
    world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
    engine::WorldRunner runner(world);
    choose();
    app::AutoplayOptions options;
    options.rounds = 1;
    options.mode = mode;
    options.progress = false;
    char* line = nullptr;
    size_t length = 0;
    std::FILE* sink = open_memstream(&line, &length);   // the round's JSON line
    const double simStart = world.time();
    const auto start = std::chrono::steady_clock::now();
    if (!app::RunAutoplay(world, runner, options, sink)) state.SkipWithError("the round did not finish");
    totals.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    totals.simulated += world.time() - simStart;
    std::fclose(sink);
    if (const char* at = line ? std::strstr(line, "\"cars\":") : nullptr) totals.cars = std::atoi(at + 7);
    std::free(line);
    engine::Clock::SetSource(nullptr);
}

std::filesystem::path OpenBenchStore(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    engine::SetDataDirectory(dir);
    engine::PreferenceStore::OpenShared(dir);
    content::RegisterAll();
    return dir;
}

void CloseBenchStore(const std::filesystem::path& dir) {
    engine::Resources::Clear();
    engine::PreferenceStore::CloseShared();
    std::filesystem::remove_all(dir);
}

void SimRoundArena(benchmark::State& state) {
    const auto dir = OpenBenchStore("splashderby_bench_round");
    RoundTotals totals;
    for (auto _ : state)
        PlayOneRound(
            state, app::AutoplayMode::Arena, [] { SaveManager::Instance->SaveScenesIndex(kTenCarArena); }, totals);
    CloseBenchStore(dir);
    state.counters["sim_s_per_wall_s"] = totals.simulated / totals.wall;
    state.counters["cars"] = totals.cars;
}
BENCHMARK(SimRoundArena)->Iterations(3)->Unit(benchmark::kMillisecond);

// The game's own normal round on a 60 x 60 island with N computer-driven cars
// (and the built-in player's): simulated seconds per wall second, which should
// fall no faster than the number of cars grows.
void SimRoundNormal(benchmark::State& state) {
    const auto dir = OpenBenchStore("splashderby_bench_crowd");
    const engine::TemplatePtr arena = content::MakeCrowdArena(int(state.range(0)));
    RoundTotals totals;
    for (auto _ : state)
        PlayOneRound(
            state, app::AutoplayMode::Normal,
            [&] {
                GameManager::Instance->levelScenes = {arena};
                SaveManager::Instance->SaveScenesIndex(0);
            },
            totals);
    CloseBenchStore(dir);
    state.counters["sim_s_per_wall_s"] = totals.simulated / totals.wall;
    state.counters["sim_s"] = totals.simulated / double(state.iterations());
    state.counters["cars"] = totals.cars;
}
BENCHMARK(SimRoundNormal)->Name("SimRound/Normal")->Arg(10)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

}   // namespace
