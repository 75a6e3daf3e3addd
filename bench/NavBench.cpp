// Navigation-mesh rebuilds of a round island at voxel 0.24, as the island
// shrinks during a round, against a plain one-tile Recast build of the same
// island over the whole box; and the per-call cost of the agents' queries.
#include <algorithm>
#include <chrono>
#include <map>

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "../tests/engine/nav/NavFixtures.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavSystem.h"

namespace {

using namespace engine;
using testing_support::IslandSettings;

const NavBounds kBox{{0.f, 0.f, 0.f}, {80.f, 10.f, 80.f}};

std::vector<NavMeshBuildSource> Island(const MeshPtr& mesh, float scale) {
    NavMeshBuildSource s;
    s.sourceMesh = mesh;
    s.transform = glm::scale(glm::mat4(1.f), {scale, 1.f, scale});
    return {s};
}

// A plain solo build: the whole box, watershed regions, a detail mesh.
NavBuildOptions SingleTileOptions() {
    NavBuildOptions o;
    o.clipToSources = false;
    o.flatRasterizer = false;
    o.monotoneRegions = false;
    o.detailMesh = true;
    o.trianglesOnly = false;
    o.rescale = false;
    return o;
}

// The median of a few solo builds of the island, timed in this run, so that our
// builds can report how many times faster they are on the same machine and load.
double SingleTileSeconds(int size) {
    static std::map<int, double> measured;
    if (auto it = measured.find(size); it != measured.end()) return it->second;
    const MeshPtr mesh = testing_support::IslandMesh(float(size) / 2.f);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(
            NavMeshBuild::Build(IslandSettings(), Island(mesh, 0.99f), kBox, nullptr, SingleTileOptions()));
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return measured[size] = times[2];
}

// The solo build's time over one iteration's: how many times faster ours is.
double TimesFasterThanSingleTile(int size, const benchmark::State& state,
                                 std::chrono::steady_clock::time_point loopStart) {
    const double loop = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    return SingleTileSeconds(size) * double(state.iterations()) / std::max(loop, 1e-9);
}

// What the game runs: each rebuild follows the one before, the island 1 % smaller.
void NavRebuildOurs(benchmark::State& state) {
    const MeshPtr mesh = testing_support::IslandMesh(float(state.range(0)) / 2.f);
    NavMeshBuildPtr previous = NavMeshBuild::Build(IslandSettings(), Island(mesh, 1.f), kBox, nullptr);
    int rescaled = 0, builds = 0;
    float scale = 1.f;
    const auto loopStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scale *= 0.99f;
        if (scale < 0.3f) scale = 1.f;
        NavMeshBuildPtr next = NavMeshBuild::Build(IslandSettings(), Island(mesh, scale), kBox, previous.get());
        rescaled += next->rescaled();
        ++builds;
        previous = std::move(next);
    }
    state.counters["xSingleTile"] = TimesFasterThanSingleTile(int(state.range(0)), state, loopStart);
    state.counters["rescaled%"] = 100.0 * rescaled / std::max(1, builds);
}
BENCHMARK(NavRebuildOurs)->Name("NavRebuild/Ours")->Arg(40)->Arg(60)->Unit(benchmark::kMillisecond);

// Our full build (the step taken when the scale has moved too far to reuse).
void NavRebuildOursFull(benchmark::State& state) {
    const MeshPtr mesh = testing_support::IslandMesh(float(state.range(0)) / 2.f);
    NavBuildOptions o;
    o.rescale = false;
    const auto loopStart = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(NavMeshBuild::Build(IslandSettings(), Island(mesh, 0.99f), kBox, nullptr, o));
    state.counters["xSingleTile"] = TimesFasterThanSingleTile(int(state.range(0)), state, loopStart);
}
BENCHMARK(NavRebuildOursFull)->Name("NavRebuild/OursFull")->Arg(40)->Arg(60)->Unit(benchmark::kMillisecond);

void NavRebuildSingleTile(benchmark::State& state) {
    const MeshPtr mesh = testing_support::IslandMesh(float(state.range(0)) / 2.f);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            NavMeshBuild::Build(IslandSettings(), Island(mesh, 0.99f), kBox, nullptr, SingleTileOptions()));
}
BENCHMARK(NavRebuildSingleTile)->Name("NavRebuild/SingleTile")->Arg(40)->Arg(60)->Unit(benchmark::kMillisecond);

// --- queries on the 60-unit island -------------------------------------------------------

const NavMeshBuild& QueryIsland() {
    static const NavMeshBuildPtr mesh =
        NavMeshBuild::Build(IslandSettings(), Island(testing_support::IslandMesh(30.f), 1.f), kBox, nullptr);
    return *mesh;
}

void NavQuerySample(benchmark::State& state) {
    const NavMeshBuild& m = QueryIsland();
    NavMeshHit hit;
    int i = 0;
    for (auto _ : state) {
        const float a = 0.1f * float(i++);
        benchmark::DoNotOptimize(m.SamplePosition({20.f * std::sin(a), 0.f, 20.f * std::cos(a)}, hit, 1.f));
    }
}
BENCHMARK(NavQuerySample)->Name("NavQuery/Sample");

void NavQueryRaycast(benchmark::State& state) {
    const NavMeshBuild& m = QueryIsland();
    NavMeshHit hit;
    int i = 0;
    for (auto _ : state) {
        const float a = 0.1f * float(i++);
        const glm::vec3 d(std::sin(a), 0.f, std::cos(a));
        benchmark::DoNotOptimize(m.Raycast(-25.f * d + glm::vec3(0.f, 0.5f, 0.f), 25.f * d, hit, 1));
    }
}
BENCHMARK(NavQueryRaycast)->Name("NavQuery/Raycast");

void NavQueryPath(benchmark::State& state) {
    const NavMeshBuild& m = QueryIsland();
    NavPath path;
    int i = 0;
    for (auto _ : state) {
        const float a = 0.1f * float(i++);
        const glm::vec3 d(std::sin(a), 0.f, std::cos(a));
        benchmark::DoNotOptimize(m.CalculatePath(-27.f * d + glm::vec3(0.f, 0.5f, 0.f), 27.f * d, path));
    }
}
BENCHMARK(NavQueryPath)->Name("NavQuery/Path");

}   // namespace
