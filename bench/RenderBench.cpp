// Frame time of the game's look: an island on the animated sea, a dozen cars
// with shadows, name plates and trails, confetti and a splash, drawn at the
// portrait reference size through the real GL back end. The same scene
// without effects runs beside it, so the report shows what particles and text
// cost as a ratio, and with a lobby's worth of UI over it (effects:2) the
// whole frame the player sees. Needs a display: run under
//   xvfb-run -a -s "-screen 0 720x1280x24" build/…/splashderby_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>
#include "engine/render/gl/GL.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/Camera.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/TextMesh3D.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"

namespace {
using namespace engine;

// Opens the window on the first call and hands the same one to each later run. The two statics
// remember the outcome: a window once open is reused, and a recorded reason stops further
// attempts, so every run after a failure is skipped with the same message. The caller gets null
// and the reason in `error`, or the window and an empty string. The static keeps ownership, so
// callers must not delete the pointer.
Window* SharedWindow(std::string& error) {
    static std::unique_ptr<Window> window;
    static std::string why;
    if (!window && why.empty()) {
        const char* d = std::getenv("DISPLAY");
        // A variable that is set but empty counts as no display, just like a missing one.
        if (!d || !*d) {
            why = "no display: run under xvfb-run -a -s \"-screen 0 720x1280x24\"";
        } else {
            Window::Options o;
            o.width = 720;
            o.height = 1280;
            o.vsync = false;   // measure the work, not the display's pace
            window = Window::Open(o, why);
        }
    }
    error = why;
    return window.get();
}

// Drives its node round a circle about the world's origin. The angle comes from the world's time
// and is not summed per frame, so the position depends only on how much time has been simulated.
class Circling : public Behaviour {
public:
    float radius = 8.f, speed = 0.6f, phase = 0.f;
    void Update() override {
        const float a = phase + speed * float(world().time());
        node().SetPosition({radius * std::sin(a), 1.4f, radius * std::cos(a)});
        // The heading follows the tangent. At a = 0 the car is at z = radius and moves towards +x,
        // a quarter turn from +z, hence the added 90 degrees.
        node().SetEulerAngles({0.f, glm::degrees(a) + 90.f, 0.f});
        // Name plates keep the camera's pitch and no yaw, as the game's do.
        if (Node* plate = node().Find("Plate")) plate->SetRotation(EulerToQuat({66.f, 0.f, 0.f}));
    }
};

// Fills the world with the same camera, lights, sea, island and cars in both cases; `effects` only
// adds trails, name plates, confetti and the splash. The difference between two runs is therefore
// the cost of those additions.
void BuildScene(World& world, bool effects) {
    Node* cam = world.CreateNode("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->SetEulerAngles({66.f, 0.f, 0.f});
    // A pitch of 66 degrees is 24 degrees off vertical, so from a height of 40 the view reaches
    // the ground 40 * tan(24°), about 17.8, further along z. Starting at z = -15.8 it meets the
    // ground at z = 2. Change the pitch and the 24 must change with it.
    cam->SetPosition({0.f, 40.f, -40.f * std::tan(glm::radians(24.f)) + 2.f});
    cam->AddComponent<Camera>()->clearColor = {0.45f, 0.75f, 0.95f, 1.f};
    Node* sun = world.CreateNode("Sun");
    sun->SetEulerAngles({55.f, -30.f, 0.f});
    sun->AddComponent<DirectionalLight>();
    world.CreateNode("Ambient")->AddComponent<AmbientLight>();
    world.CreateNode("Sea")->AddComponent<SeaSurface>();

    std::vector<glm::vec2> outline;
    // Ten corners alternate between radius 14 and 16, which gives a slightly star-shaped shore.
    // The cars' widest circle has radius 10 and stays inside it.
    for (int i = 0; i < 10; ++i) {
        const float a = 6.2831853f * float(i) / 10.f;
        outline.push_back(glm::vec2(std::sin(a), std::cos(a)) * (14.f + 2.f * float(i % 2)));
    }
    Node* island = world.CreateNode("Island");
    island->SetPosition({0.f, -1.f, 0.f});
    island->AddComponent<MeshFilter>()->mesh = MeshFactory::Extrude(outline, 2.f, glm::vec4(0.95f, 0.85f, 0.55f, 1.f));
    island->AddComponent<MeshRenderer>()->useVertexColors = true;

    // The parts are merged into one mesh that all the cars share, so a car needs a single
    // renderer. Part colours end up in the vertices, which is why the cars' renderers turn on
    // vertex colours. In the wheel matrices the quarter turn applies first and the offset second;
    // swapped, the offset itself would be rotated.
    const MeshPtr car = MeshFactory::Merge({
        {MeshFactory::RoundedBox({1.4f, 0.6f, 2.2f}, 0.2f, 2), glm::mat4(1.f), {0.9f, 0.3f, 0.3f, 1.f}},
        {MeshFactory::RoundedBox({1.0f, 0.5f, 1.0f}, 0.15f, 2),
         glm::translate(glm::mat4(1.f), {0.f, 0.5f, -0.2f}),
         {0.95f, 0.95f, 1.f, 1.f}},
        {MeshFactory::Cylinder(0.3f, 0.25f, 10),
         glm::translate(glm::mat4(1.f), {0.7f, -0.25f, 0.7f}) * glm::rotate(glm::mat4(1.f), 1.5708f, {0, 0, 1}),
         {0.15f, 0.15f, 0.15f, 1.f}},
        {MeshFactory::Cylinder(0.3f, 0.25f, 10),
         glm::translate(glm::mat4(1.f), {-0.7f, -0.25f, 0.7f}) * glm::rotate(glm::mat4(1.f), 1.5708f, {0, 0, 1}),
         {0.15f, 0.15f, 0.15f, 1.f}},
        {MeshFactory::Cylinder(0.3f, 0.25f, 10),
         glm::translate(glm::mat4(1.f), {0.7f, -0.25f, -0.7f}) * glm::rotate(glm::mat4(1.f), 1.5708f, {0, 0, 1}),
         {0.15f, 0.15f, 0.15f, 1.f}},
        {MeshFactory::Cylinder(0.3f, 0.25f, 10),
         glm::translate(glm::mat4(1.f), {-0.7f, -0.25f, -0.7f}) * glm::rotate(glm::mat4(1.f), 1.5708f, {0, 0, 1}),
         {0.15f, 0.15f, 0.15f, 1.f}},
    });
    // The radii repeat as 4, 7 and 10, and twelve phases of 0.52 add up to 6.24, just short of a
    // full turn, so the cars start spread all the way round. Speeds run from 0.4 to 0.95, so the
    // spacing changes as they drive.
    for (int i = 0; i < 12; ++i) {
        Node* n = world.CreateNode("Car");
        // The node stays inactive while its components are added and their fields set, and goes
        // live complete at the end of the loop body.
        n->SetActive(false);
        auto* c = n->AddComponent<Circling>();
        c->radius = 4.f + float(i % 3) * 3.f;
        c->phase = float(i) * 0.52f;
        c->speed = 0.4f + 0.05f * float(i);
        n->AddComponent<MeshFilter>()->mesh = car;
        n->AddComponent<MeshRenderer>()->useVertexColors = true;
        if (effects) {
            n->AddComponent<ParticleEmitter>(ParticleKind::Trail);
            // Circling looks this child up by name to hold its rotation, so the two names must
            // agree.
            Node* plate = n->CreateChild("Plate");
            plate->SetLocalPosition({0.f, 1.6f, 0.f});
            auto* t = plate->AddComponent<TextMesh3D>();
            t->text = "Driver " + std::to_string(i + 1);
            t->characterSize = 0.8f;
            t->outlineColor = {0.f, 0.f, 0.f, 0.8f};
        }
        n->SetActive(true);
    }
    if (effects) {
        Node* confetti = world.CreateNode("Confetti");
        auto* e = confetti->AddComponent<ParticleEmitter>(ParticleKind::Confetti);
        // Looping keeps particles coming for as long as the benchmark iterates; a single burst
        // would run out and leave later frames cheaper than earlier ones.
        e->settings.loop = true;
        e->settings.duration = 2.f;
        Node* splash = world.CreateNode("Splash");
        splash->SetPosition({15.f, 0.f, 5.f});
        auto* s = splash->AddComponent<ParticleEmitter>(ParticleKind::Splash);
        s->settings.loop = true;
    }
}

// A lobby's worth of canvas: a name field, a few buttons with outlined
// labels (one in Chinese) and a badge.
void BuildLobby(World& world) {
    Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    auto element = [&](const char* name, glm::vec2 size, glm::vec2 at, glm::vec4 color) {
        Node* n = canvas->CreateChild(name);
        RectTransform& rt = Rect(*n);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        n->AddComponent<Image>()->color = color;
        return n;
    };
    // The label copies its parent's size once, at creation, so the parent must already have its
    // final size, as `element` ensures.
    auto label = [&](Node& parent, const char* text, int size) {
        Node* n = parent.CreateChild("Text");
        Rect(*n).SetSizeDelta(Rect(parent).sizeDelta());
        auto* t = n->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        n->AddComponent<Outline>();
    };
    label(*element("Level", {360, 90}, {-160, 560}, {0.1f, 0.2f, 0.4f, 0.8f}), "Copper 5", 40);
    label(*element("Coins", {240, 90}, {220, 560}, {0.1f, 0.2f, 0.4f, 0.8f}), "1250", 40);
    label(*element("nameInput", {400, 80}, {0, 420}, {1, 1, 1, 0.95f}), "Your name", 36);
    const char* buttons[] = {"PLAY", "ARENA", "GARAGE", "设置"};
    for (int i = 0; i < 4; ++i) {
        // The first button is 300 wide and sits alone at y = -330. The others are 200 wide in a
        // row at y = -480, with x = -220, 0 and 220, which leaves gaps of 20.
        Node* b = element(buttons[i], {i == 0 ? 300.f : 200.f, 110},
                          {i == 0 ? 0.f : 220.f * float(i - 2), i == 0 ? -330.f : -480.f}, {0.2f, 0.8f, 0.5f, 1});
        b->AddComponent<Button>();
        label(*b, buttons[i], 48);
    }
}

// Argument 0 draws the bare scene, 1 adds the effects and 2 adds the lobby canvas as well. Each
// call builds its own world but borrows the shared window, and setup and warm-up stay outside the
// timed loop.
void RenderLitScene(benchmark::State& state) {
    std::string error;
    Window* window = SharedWindow(error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto world = std::make_unique<World>();
    auto* renderer = world->AddSystem<Renderer>(*window);
    BuildScene(*world, state.range(0) != 0);
    if (state.range(0) == 2) {
        GuiRendererGL::Install(*world);
        BuildLobby(*world);
    }
    for (int i = 0; i < 30; ++i) world->Frame(1.f / 60.f);   // uploads and effects in their steady state
    // SD_BENCH_PICTURE=file.png keeps a picture of the measured scene.
    if (const char* pic = std::getenv("SD_BENCH_PICTURE"); pic && *pic && state.range(0) != 0) {
        // The picture shows the last warm-up frame, so reading it back and writing the file are
        // not timed. Runs with argument 1 and 2 use the same file name; filter to one of them to
        // choose the scene.
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        window->ReadPixels(rgba, w, h);
        WritePng(pic, rgba, w, h);
    }
    // Each iteration advances the world by a fixed 1/60 s however long it really took, so a slow
    // machine simulates the same sequence of frames as a fast one.
    for (auto _ : state) {
        window->PumpEvents(*world);
        world->Frame(1.f / 60.f);
        glFinish();   // the frame's drawing is done, not merely queued
        window->Present();
    }
    // The renderer belongs to the world, so its figures must be read before the world is reset.
    // They are read once, after the loop, and are not averaged over it.
    state.counters["draws"] = double(renderer->stats().drawCalls);
    state.counters["particles"] = double(renderer->stats().particles);
    state.counters["glyphs"] = double(renderer->stats().glyphs);
    // The library divides a rate counter by the measured time: 240 iterations in 2 s report 120.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    GuiRendererGL::Uninstall(*world);
    world.reset();   // before the window's context goes
}
// Wall time is used because the wait in glFinish may cost the processor little, and CPU time would
// then understate the frame.
BENCHMARK(RenderLitScene)
    ->ArgName("effects")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
}   // namespace
