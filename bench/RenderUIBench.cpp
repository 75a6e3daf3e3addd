// The UI's share of a frame: the headless immediate-mode pass that lays out
// and paints every canvas (a lobby has a few dozen elements, a result list a
// few hundred), and the hit test of one press. Read as ratios between the
// sizes: both should grow about linearly with the element count.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/Image.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"

namespace {

// Rows of an image, an outlined label and a button, stacked down the canvas.
// Fitted rows put the same names in a slot too narrow for them: shrunk to fit.
void BuildRows(engine::World& world, int rows, bool fitted = false) {
    engine::Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < rows; ++i) {
        engine::Node* row = canvas->CreateChild("Item" + std::to_string(i));
        auto& rt = engine::Rect(*row);
        rt.SetSizeDelta({600, 40});
        rt.SetAnchoredPosition({0, 600.f - float(i % 30) * 40.f});
        row->AddComponent<engine::Image>();
        row->AddComponent<engine::Button>();
        engine::Node* label = row->CreateChild("Name");
        engine::Rect(*label).SetSizeDelta({600, 40});
        auto* t = label->AddComponent<engine::Text>();
        t->text = "Player " + std::to_string(i) + " 王";
        t->fontSize = 30;
        if (fitted) {
            engine::Rect(*label).SetSizeDelta({100, 40});
            t->bestFit = true;
            t->minFontSize = 10;
        }
        label->AddComponent<engine::Outline>();
    }
}

void RenderUIPaint(benchmark::State& state) {
    engine::World world;
    engine::ImGuiBridge::Of(world);
    BuildRows(world, int(state.range(0)));
    world.Frame(1.f / 60.f);   // glyphs baked once
    for (auto _ : state) world.Frame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RenderUIPaint)->Arg(30)->Arg(300);

// Against RenderUIPaint: a still screen of fitted names paints from the kept
// lines, as plain labels do.
void RenderUIPaintFitted(benchmark::State& state) {
    engine::World world;
    engine::ImGuiBridge::Of(world);
    BuildRows(world, int(state.range(0)), true);
    world.Frame(1.f / 60.f);
    for (auto _ : state) world.Frame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RenderUIPaintFitted)->Arg(30)->Arg(300);

void RenderUIHitTest(benchmark::State& state) {
    engine::World world;
    BuildRows(world, int(state.range(0)));
    engine::EventSystem& events = engine::EventSystem::Of(world);
    engine::Canvas::UpdateLayout(world);
    for (auto _ : state) benchmark::DoNotOptimize(events.RaycastTop(world, {360.f, 660.f}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RenderUIHitTest)->Arg(30)->Arg(300);

}   // namespace
