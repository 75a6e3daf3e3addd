/*
 * Draws small scenes into a real GL window and checks the pixels and counters that come back. The
 * fixture opens the window, adds a Renderer to a test world and offers helpers that place solids,
 * a camera and lights. Render then runs world frames, in which the renderer draws, and reads the
 * last one back before it is presented. Tests find the pixel to look at by projecting world points
 * through the camera, and compare colours by dominant channel instead of exact value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "AllocationCounter.h"
#include "VirtualDisplay.h"
#include "engine/core/Node.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A frame read back as four bytes per pixel, row by row from the top, so a smaller y is higher on
// screen and screen points from the camera can be used as they are.
struct Picture {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    glm::vec3 at(glm::vec2 p) const {
        // Points outside are moved to the nearest edge pixel, so a search may run over the border.
        // The picture must hold at least one pixel, or the upper limit would fall below the lower
        // one.
        const int x = std::clamp(int(p.x), 0, width - 1), y = std::clamp(int(p.y), 0, height - 1);
        const unsigned char* c = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::vec3(c[0], c[1], c[2]) / 255.f;
    }
};

// These three ask for a lead of one channel over the others, which survives shading that darkens a
// colour. Black, white and grey pass none of them, so neither the background nor a caption counts
// as an object.
bool Greenish(glm::vec3 c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }
bool Bluish(glm::vec3 c) { return c.b > c.r + 0.15f && c.b > c.g + 0.05f; }
bool Reddish(glm::vec3 c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; }

// Gives every test its own window, world and renderer, so no scene or counter carries over. The
// order of the members matters: they are destroyed from the last to the first, which takes the
// world down while the window still stands.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window = testing_support::OpenDrawingWindow(why);
        ASSERT_TRUE(window) << why;
        renderer = tw.world.AddSystem<Renderer>(*window);
    }
    // Empties the tree while the renderer and its GL context still exist. It takes the last root
    // until none is left, since each DestroyImmediate shortens the list. After a failed SetUp the
    // tree is empty and the loop does nothing.
    void TearDown() override {
        while (!tw.world.roots().empty()) tw.world.DestroyImmediate(tw.world.roots().back().get());
    }

    // Makes a root node with a mesh and a plain colour. The node is returned so that a test can
    // switch off lighting or give it a parent.
    Node* Solid(const char* name, MeshPtr mesh, glm::vec4 color, glm::vec3 position) {
        Node* n = tw.world.CreateNode(name);
        n->SetPosition(position);
        n->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        n->AddComponent<MeshRenderer>()->color = color;
        return n;
    }
    // The angles are in degrees, and a positive pitch looks down. The black clear colour matches
    // none of the colour checks, so a spot where nothing was drawn fails them.
    Camera* MainCamera(glm::vec3 position, glm::vec3 euler) {
        Node* n = tw.world.CreateNode("Main Camera");
        n->SetTag(Camera::kMainCameraTag);
        n->SetPosition(position);
        n->SetEulerAngles(euler);
        auto* c = n->AddComponent<Camera>();
        c->clearColor = {0.f, 0.f, 0.f, 1.f};
        return c;
    }
    // Adds a slanting sun and an ambient light. Tests that need a mesh's colour unshaded set its
    // lit flag to false instead of relying on these values.
    void Lights() {
        Node* sun = tw.world.CreateNode("Sun");
        sun->SetEulerAngles({50, 30, 0});
        sun->AddComponent<DirectionalLight>();
        tw.world.CreateNode("Ambient")->AddComponent<AmbientLight>();
    }
    // Runs the given number of frames and returns the last. Tests that depend on what happens in
    // one particular frame, such as a young burst or a tree being destroyed, ask for exactly 1.
    Picture Render(int frames = 2) {
        Picture p;
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents(tw.world);
            tw.Frames(1);
            if (i + 1 < frames) window->Present();
        }
        // The pixels have to be read before Present, because the back buffer's content is
        // undefined after a swap. For the same reason the loop presents every frame but the last.
        window->ReadPixels(p.rgba, p.width, p.height);
        window->Present();
        return p;
    }
    // Size in pixels of the region around `seed` whose colour passes `match`, along x and y.
    static glm::vec2 Extent(const Picture& p, glm::vec2 seed, bool (*match)(glm::vec3)) {
        // Counts matching pixels from the seed in one direction until the colour or the picture
        // ends. The seed itself is included.
        auto run = [&](glm::vec2 step) {
            float n = 0.f;
            for (glm::vec2 q = seed;
                 q.x >= 0 && q.y >= 0 && q.x < float(p.width) && q.y < float(p.height) && match(p.at(q)); q += step)
                ++n;
            return n;
        };
        // The seed is counted in both directions, hence the -1: 10 to the right and 10 to the left
        // make 19. A seed that does not match gives -1, which a caller's lower limit catches.
        return {run({1, 0}) + run({-1, 0}) - 1.f, run({0, 1}) + run({0, -1}) - 1.f};
    }

    std::unique_ptr<Window> window;   // outlives the world, whose renderer needs its GL context
    testing_support::TestWorld tw;
    // Set from AddSystem in SetUp. The world runs it with its frames, and nothing here deletes it.
    Renderer* renderer = nullptr;
};

}   // namespace

// The scene of the README's picture: a green box on a blue plane, lit, with a caption.
TEST_F(RendererTest, ALitSceneLandsInThePictureWhereTheCameraSaysAndIsSavedAsPng) {
    Camera* cam = MainCamera({0, 7, -9}, {35, 0, 0});
    Lights();
    Solid("Plane", MeshFactory::Plane({30, 30}), {0.15f, 0.35f, 0.95f, 1.f}, {0, 0, 0});
    Solid("Box", MeshFactory::Box({2, 2, 2}), {0.2f, 0.85f, 0.25f, 1.f}, {0, 1, 0});
    Solid("Right", MeshFactory::Box({1, 1, 1}), {0.95f, 0.1f, 0.1f, 1.f}, {4, 0.5f, 0});
    Node* caption = tw.world.CreateNode("Caption");
    caption->SetPosition({0, 3.2f, 0});
    caption->SetEulerAngles({35, 0, 0});
    auto* text = caption->AddComponent<TextMesh3D>();
    text->text = "SPLASH";
    text->characterSize = 1.2f;
    text->color = {1, 1, 1, 1};

    const Picture pic = Render(3);
    ASSERT_EQ(pic.width, Screen::width());
    ASSERT_EQ(pic.height, Screen::height());
    const ScreenRect screen = Screen::rect();
    // The box reaches from z = -1 to 1, so this point lies just in front of the face turned to the
    // camera. The box's centre would project to a slightly different pixel.
    const glm::vec2 boxAt = glm::vec2(cam->WorldToScreenPoint({0, 1, -1.01f}, screen));   // the front face
    const glm::vec2 planeAt = glm::vec2(cam->WorldToScreenPoint({-5, 0, 4}, screen));
    const glm::vec2 rightAt = glm::vec2(cam->WorldToScreenPoint({4, 0.5f, -0.51f}, screen));
    EXPECT_TRUE(Greenish(pic.at(boxAt))) << "box pixel " << pic.at(boxAt).r << "," << pic.at(boxAt).g << ","
                                         << pic.at(boxAt).b;
    EXPECT_TRUE(Bluish(pic.at(planeAt)));
    EXPECT_TRUE(Reddish(pic.at(rightAt)));
    EXPECT_GT(rightAt.x, screen.width * 0.5f + 20.f);   // +x is right of centre
    // The caption's middle shows white glyph pixels somewhere along its line.
    const glm::vec2 textAt = glm::vec2(cam->WorldToScreenPoint({0, 3.2f, 0}, screen));
    // Looks at 301 columns in 11 rows around the caption's middle. All three channels must be
    // high, and every solid here has a base colour with some channel at 0.25 or below, so only
    // text should count.
    int white = 0;
    for (int dx = -150; dx <= 150; ++dx)
        for (int dy = -20; dy <= 20; dy += 4) {
            const glm::vec3 c = pic.at(textAt + glm::vec2(dx, dy));
            white += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(renderer->stats().glyphs, 5);

    const auto file = testing_support::FreshTempDir("sdshot") / "scene.png";
    ASSERT_TRUE(WritePng(file.string(), pic.rgba, pic.width, pic.height));
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, and the buffer must go
    // back through stbi_image_free. Only the size is compared, not the pixels.
    unsigned char* back = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, pic.width);
    EXPECT_EQ(h, pic.height);
    stbi_image_free(back);
}

// A camera pitched down and looking along +z shows +z above the centre.
TEST_F(RendererTest, FartherAlongZIsHigherOnScreen) {
    // From 10 up and 10 back, a pitch of 45 degrees aims at the origin. The box at z = -3
    // therefore belongs below the centre and the one at z = 3 above it.
    MainCamera({0, 10, -10}, {45, 0, 0});
    Lights();
    Solid("Near", MeshFactory::Box({1, 1, 1}), {0.2f, 0.9f, 0.2f, 1.f}, {0, 0, -3});
    Solid("Far", MeshFactory::Box({1, 1, 1}), {0.95f, 0.1f, 0.1f, 1.f}, {0, 0, 3});
    const Picture pic = Render();
    float greenY = 0, redY = 0, gn = 0, rn = 0;
    for (int y = 0; y < pic.height; y += 2)
        for (int x = pic.width / 2 - 40; x < pic.width / 2 + 40; x += 2) {
            const glm::vec3 c = pic.at({x, y});
            if (Greenish(c)) greenY += float(y), ++gn;
            if (Reddish(c)) redY += float(y), ++rn;
        }
    // Averaging needs enough samples: this keeps the divisions below from zero and a few stray
    // pixels from deciding the result.
    ASSERT_GT(gn, 10.f);
    ASSERT_GT(rn, 10.f);
    EXPECT_LT(redY / rn, pic.height * 0.5f);
    EXPECT_GT(greenY / gn, pic.height * 0.5f);
}

TEST_F(RendererTest, AResizeKeepsTheAspect) {
    MainCamera({0, 10, 0}, {90, 0, 0});   // straight down: a square stays a square
    Solid("Sea", MeshFactory::Plane({60, 60}), {0.1f, 0.3f, 1.f, 1.f}, {0, 0, 0})->GetComponent<MeshRenderer>()->lit =
        false;
    // The square lies 0.05 above the sea, as two planes at the same height would fight over the
    // depth test. Both are unlit, so the scene needs no lights.
    Solid("Square", MeshFactory::Plane({3, 3}), {0.1f, 1.f, 0.2f, 1.f}, {0, 0.05f, 0})
        ->GetComponent<MeshRenderer>()
        ->lit = false;
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(800, 450)}) {
        SCOPED_TRACE(size.x);
        window->Resize(size.x, size.y);
        const Picture pic = Render();
        ASSERT_EQ(pic.width, size.x);   // no high-density scaling under Xvfb
        const glm::vec2 e = Extent(pic, {pic.width / 2.f, pic.height / 2.f}, Greenish);
        // Fails here if the centre pixel is not green, before a ratio is made from meaningless
        // lengths.
        ASSERT_GT(e.x, 10.f);
        EXPECT_NEAR(e.x / e.y, 1.f, 0.05f);
        // The vertical field of view is fixed, so the square's height follows the window's.
        EXPECT_NEAR(e.y / float(pic.height), 3.f / (2.f * 10.f * std::tan(glm::radians(30.f))), 0.02f);
    }
}

TEST_F(RendererTest, ParticlesAndTransparentMeshesBlendOverTheScene) {
    MainCamera({0, 0, -10}, {0, 0, 0});
    Lights();
    Solid("Wall", MeshFactory::Box({40, 40, 1}), {0.1f, 0.2f, 0.9f, 1.f}, {0, 0, 10})
        ->GetComponent<MeshRenderer>()
        ->lit = false;
    Node* glass = Solid("Glass", MeshFactory::Box({4, 4, 0.2f}), {1.f, 0.f, 0.f, 0.5f}, {-3, 0, 0});
    glass->GetComponent<MeshRenderer>()->lit = false;
    Node* fx = tw.world.CreateNode("Burst");
    fx->SetPosition({3, 0, 0});
    // The node stays inactive while the emitter is set up, so that the burst starts with these
    // settings and not with its defaults.
    fx->SetActive(false);
    auto* burst = fx->AddComponent<ParticleEmitter>(ParticleKind::Burst);
    burst->settings.speed = 0.5f;
    burst->settings.startColor = {1, 1, 1, 1};
    burst->settings.startSize = 1.5f;
    fx->SetActive(true);
    const Picture pic = Render(1);
    const ScreenRect screen = Screen::rect();
    Camera* cam = Camera::main();
    const glm::vec3 behindGlass = pic.at(glm::vec2(cam->WorldToScreenPoint({-3, 0, 0}, screen)));
    // One layer at alpha 0.5 gives 0.5 x 1 + 0.5 x 0.1 = 0.55 red and 0.5 x 0.9 = 0.45 blue.
    // Opaque glass would leave no blue, and missing glass only 0.1 of red.
    EXPECT_GT(behindGlass.r, 0.35f);   // red over blue, half and half
    EXPECT_GT(behindGlass.b, 0.3f);
    const glm::vec3 inBurst = pic.at(glm::vec2(cam->WorldToScreenPoint({3, 0, 0}, screen)));
    // The bare wall has 0.1 + 0.2 = 0.3 here.
    EXPECT_GT(inBurst.r + inBurst.g, 0.8f);   // bright particles over the blue wall
    EXPECT_GT(renderer->stats().particles, 0);
}

// A model destroyed during a frame is not in that frame's picture, whatever
// draws it (opaque and see-through meshes, shadow, sprite, text, particles),
// though it is still in the tree while the frame draws.
TEST_F(RendererTest, ATreeDestroyedDuringAFrameIsNotInThatFramesPicture) {
    Camera* cam = MainCamera({0, 0, -10}, {0, 0, 0});
    Lights();
    Solid("Wall", MeshFactory::Box({40, 40, 1}), {0.1f, 0.2f, 0.9f, 1.f}, {0, 0, 10})
        ->GetComponent<MeshRenderer>()
        ->lit = false;
    Node* doomed = tw.world.CreateNode("Doomed");
    Node* box = Solid("Box", MeshFactory::Box({2, 2, 2}), {0.95f, 0.1f, 0.1f, 1.f}, {-3, 2, 0});
    box->GetComponent<MeshRenderer>()->lit = false;
    box->SetParent(doomed);
    Solid("Glass", MeshFactory::Box({2, 2, 0.2f}), {1.f, 0.f, 0.f, 0.5f}, {3, 2, 0})->SetParent(doomed);
    Node* caption = doomed->CreateChild("Caption");
    caption->AddComponent<TextMesh3D>()->text = "GONE";
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 4;
    sprite->rgba.assign(4 * 4 * 4, 200);
    Node* badge = doomed->CreateChild("Badge");
    badge->SetPosition({0, -2, 0});
    badge->AddComponent<SpriteRenderer>()->sprite = sprite;
    auto* confetti = doomed->CreateChild("Confetti")->AddComponent<ParticleEmitter>(ParticleKind::Confetti);
    // Looping keeps confetti in the air through the warm-up frames, so a later count of zero can
    // only come from the destruction.
    confetti->settings.loop = true;

    // Destroys the tree from Update, where the game's screens change.
    struct DestroyInUpdate : Behaviour {
        Node* target = nullptr;
        void Update() override {
            if (target) world().Destroy(target);
            // Cleared so that the tree is destroyed once and the pointer is not used in later
            // frames, when the node is gone.
            target = nullptr;
        }
    };
    auto* destroyer = tw.world.CreateNode("Destroyer")->AddComponent<DestroyInUpdate>();
    const glm::vec2 boxAt = glm::vec2(cam->WorldToScreenPoint({-3, 2, -1.01f}, Screen::rect()));
    const Picture before = Render(10);
    // Copied, because the renderer's counters change with the next frame.
    const Renderer::Stats shown = renderer->stats();
    ASSERT_TRUE(Reddish(before.at(boxAt)));
    ASSERT_GT(shown.glyphs, 0);
    ASSERT_GT(shown.particles, 0);

    // The handle turns null once the node is destroyed, so it can still be asked afterwards,
    // unlike the plain pointer.
    const NodeHandle handle = doomed;
    destroyer->target = doomed;
    const Picture during = Render(1);
    const Renderer::Stats swapped = renderer->stats();
    EXPECT_EQ(handle, nullptr) << "gone at the end of the frame";
    Render(1);
    const Renderer::Stats after = renderer->stats();
    // With the box gone, the blue wall behind it shows through at the same pixel.
    EXPECT_TRUE(Bluish(during.at(boxAt))) << "the box still shows in the frame that destroys it";
    EXPECT_EQ(swapped.glyphs, 0);
    EXPECT_EQ(swapped.particles, 0);
    EXPECT_EQ(swapped.drawCalls, after.drawCalls) << "the frame draws what the next one does";
    // Shows that the tree did cost draw calls before, so the equality above is not met by a tree
    // that was never drawn.
    EXPECT_LT(swapped.drawCalls, shown.drawCalls);
}

// Once everything has been uploaded, a frame of the game's look (sea, shadows,
// a moving car's trail, looping confetti, a name plate, a sprite) draws
// without touching the heap.
TEST_F(RendererTest, AFrameInTheSteadyStateAllocatesNothing) {
    MainCamera({0, 20, -20}, {45, 0, 0});
    Lights();
    tw.world.CreateNode("Sea")->AddComponent<SeaSurface>();
    Solid("Island", MeshFactory::Cylinder(8, 2, 16), {0.95f, 0.85f, 0.55f, 1.f}, {0, -1, 0});
    Node* car = Solid("Car", MeshFactory::RoundedBox({1.4f, 0.6f, 2.2f}, 0.2f), {0.9f, 0.3f, 0.3f, 1.f}, {0, 0.5f, 0});
    car->AddComponent<ParticleEmitter>(ParticleKind::Trail);
    auto* plate = car->CreateChild("Plate")->AddComponent<TextMesh3D>();
    // The character outside ASCII may need an atlas rebuild, which has to be over before counting
    // starts.
    plate->text = "Driver 王";
    auto* confetti = tw.world.CreateNode("Confetti")->AddComponent<ParticleEmitter>(ParticleKind::Confetti);
    confetti->settings.loop = true;
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 4;
    sprite->rgba.assign(4 * 4 * 4, 200);
    Node* badge = tw.world.CreateNode("Badge");
    badge->SetPosition({3, 2, 0});
    badge->AddComponent<SpriteRenderer>()->sprite = sprite;
    // The window's own events (focus, exposure) come when the display sends
    // them and are no part of a steady frame: they are taken only while warming up.
    auto frame = [&](int i) {
        // The car circles at radius 6 and moves about 0.3 units a frame, which keeps its trail
        // emitting. The index runs on from the warm-up into the measured frames, so the car never
        // jumps.
        car->SetPosition({6.f * std::sin(0.05f * float(i)), 0.5f, 6.f * std::cos(0.05f * float(i))});
        if (i < 120) window->PumpEvents(tw.world);
        tw.Frames(1);
        window->Present();
    };
    int i = 0;
    for (; i < 120; ++i) frame(i);   // uploads, pools filled, the first confetti cycles
    const std::size_t before = testing_support::AllocationCount();
    // A counter that was not linked in would stay at 0 and make the check below pass without
    // measuring anything.
    ASSERT_GT(before, 0u) << "the allocation counter is not in this executable";
    for (; i < 240; ++i) frame(i);
    EXPECT_EQ(testing_support::AllocationCount() - before, 0u);
    // An empty frame would allocate nothing either, so particles and text must really have been
    // drawn.
    EXPECT_GT(renderer->stats().particles, 0);
    EXPECT_GT(renderer->stats().glyphs, 0);
}
