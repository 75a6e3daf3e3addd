// The cost of an empty-ish frame of the engine core: behaviours, routines and
// tweens on many nodes, the floor under every headless round.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace {
class Spinner : public engine::Behaviour {
public:
    void Update() override { node().Rotate({0.f, 60.f * world().deltaTime(), 0.f}); }
};

engine::Routine Ticker() {
    for (;;) co_await engine::NextFrame();
}

void SimCoreFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) {
        engine::Node* n = world.CreateNode("n");
        auto* s = n->AddComponent<Spinner>();
        s->StartRoutine(Ticker());
        engine::tween::Scale(*n, 2.f, 1e9f);
    }
    for (auto _ : state) world.Frame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SimCoreFrame)->Arg(100)->Arg(1000);
}   // namespace
