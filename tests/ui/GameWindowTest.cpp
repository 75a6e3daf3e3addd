// The game in a real window (a private Xvfb when there is no display): how a
// window of another shape shows the portrait game and maps presses onto it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "VirtualDisplay.h"
#include "content/Content.h"
#include "engine/core/Mesh.h"
#include "engine/core/Resources.h"
#include "engine/gui/Finger.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"
#include "game/CarsController.h"
#include "game/GameManager.h"
#include "game/PropFader.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace {

class GameWindowTest : public ::testing::Test {
protected:
    void Open(int width, int height) {
        std::string why;
        ASSERT_TRUE(testing_support::EnsureDisplay(why)) << why;
        engine::Window::Options o;
        o.vsync = false;
        o.width = width;
        o.height = height;
        std::string error;
        window = engine::Window::Open(o, error);
        ASSERT_TRUE(window) << error;
        WaitForFocus();
        tw.world.AddSystem<engine::Renderer>(*window);
        engine::GuiRendererGL::Install(tw.world);
        content::RegisterAll();
        tw.world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
        tw.Frames(3);
    }
    void TearDown() override {
        if (window) engine::GuiRendererGL::Uninstall(tw.world);
    }
    // A late focus change would release the presses a test is about to make.
    void WaitForFocus() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int quiet = 0; quiet < 5 && std::chrono::steady_clock::now() < deadline;) {
            SDL_PumpEvents();
            const bool pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            window->PumpEvents(tw.world);
            const bool focused = (SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_INPUT_FOCUS) != 0;
            quiet = pending || !focused ? 0 : quiet + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // A left click at a point of the window, in window points, as SDL delivers it.
    void Click(glm::vec2 windowPoint) {
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(windowPoint.x);
            e.button.y = int(windowPoint.y);
            SDL_PushEvent(&e);
            window->PumpEvents(tw.world);
            tw.Frames(1);
        }
    }
    // Where a control is on the window's pixels (top-left origin).
    engine::ScreenRect OnWindow(const char* name) {
        engine::Node* n = engine::Finger::FindUINode(tw.world, name);
        EXPECT_TRUE(n) << name;
        if (!n) return {};
        const auto c = n->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const glm::vec2 a = engine::Screen::ScreenToWindow(engine::UISpaceToScreen(glm::vec2(c[1])));   // top-left
        const glm::vec2 b = engine::Screen::ScreenToWindow(engine::UISpaceToScreen(glm::vec2(c[3])));   // bottom-right
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    std::unique_ptr<engine::Window> window;   // outlives the world, whose renderer needs its context
    testing_support::TestWorld tw;
};

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(GameWindowTest, ALandscapeWindowShowsTheLobbyAsACentredPortraitWhoseControlsNeitherOverlapNorMiss) {
    Open(1280, 720);
    const engine::ScreenRect vp = engine::Screen::viewport();
    EXPECT_NEAR(vp.width / vp.height, 720.f / 1280.f, 0.01f);
    EXPECT_EQ(vp.height, float(engine::Screen::windowHeight()));
    EXPECT_NEAR(vp.x * 2.f + vp.width, float(engine::Screen::windowWidth()), 1.f) << "centred";

    const char* controls[] = {"levelBox",     "coinBox", "setBtn",          "nameInput", "skinLeftBtn",
                              "skinRightBtn", "playBtn", "ArenaPlayAction", "PickCar"};
    std::vector<engine::ScreenRect> rects;
    for (const char* name : controls) {
        rects.push_back(OnWindow(name));
        const engine::ScreenRect& r = rects.back();
        EXPECT_TRUE(r.x >= vp.x - 0.5f && r.x + r.width <= vp.x + vp.width + 0.5f && r.y >= -0.5f &&
                    r.y + r.height <= vp.height + 0.5f)
            << name << " lies outside the game's viewport";
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(Overlap(rects[i], rects[j])) << controls[i] << " overlaps " << controls[j];

    // The bars beside the game take nothing; PLAY at its place on the window starts a round.
    Click({5.f / engine::Screen::dpiScale(), 360.f / engine::Screen::dpiScale()});
    EXPECT_EQ(GameManager::Instance->gameState, GameStateWaiting);
    const engine::ScreenRect play = OnWindow("playBtn");
    Click(glm::vec2(play.x + play.width / 2.f, play.y + play.height / 2.f) / engine::Screen::dpiScale());
    EXPECT_TRUE(tw.Until([] { return GameManager::Instance->gameState == GameStateReadying; }, 2.0));

    // Drawn: bars of plain sea at the sides, the game in the middle.
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    window->ReadPixels(rgba, w, h);
    ASSERT_EQ(w, engine::Screen::windowWidth());
    const unsigned char* bar = &rgba[(size_t(h / 2) * size_t(w) + 4) * 4];
    EXPECT_LT(bar[0], 40);
    EXPECT_GT(bar[2], bar[0] + 40) << "deep blue";
}

// Pixels of the player's yellow within a square around the player's car on screen.
int YellowAroundThePlayer(engine::Window& window, const glm::vec3& car, int half) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    window.ReadPixels(rgba, w, h);
    const glm::vec2 at = engine::Screen::ScreenToWindow(glm::vec2(engine::Camera::main()->WorldToScreenPoint(car)));
    int n = 0;
    for (int y = std::max(0, int(at.y) - half); y < std::min(h, int(at.y) + half); ++y)
        for (int x = std::max(0, int(at.x) - half); x < std::min(w, int(at.x) + half); ++x) {
            const unsigned char* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            n += p[0] > 200 && p[1] > 170 && p[2] < 90;
        }
    return n;
}

TEST_F(GameWindowTest, ThePlayersCarStandsInAYellowRingThatAHidingPropFadesToShow) {
    Open(270, 480);   // small: software GL draws the countdown's frames too
    UIManager::Instance->hasReady = true;
    ASSERT_TRUE(tw.Until([] { return GameManager::Instance->gameState == GameStatePlaying; }, 10.0));
    engine::Node* car = GameManager::Instance->carsControllerForTests()->playerCar.get();
    ASSERT_TRUE(car);
    tw.Frames(2);
    const int ring = YellowAroundThePlayer(*window, car->position(), 30);
    EXPECT_GT(ring, 20) << "the ring";

    // A big prop right over the car, between it and the camera.
    const glm::vec3 eye = engine::Camera::main()->node().position();
    engine::Node* props = tw.world.CreateNode("Props");
    engine::Node* canopy = props->CreateChild("Canopy");
    canopy->AddComponent<engine::MeshFilter>()->mesh =
        engine::MeshFactory::Sphere(3.f, 16, glm::vec4(0.2f, 0.6f, 0.2f, 1.f));
    canopy->AddComponent<engine::MeshRenderer>();
    canopy->SetPosition(glm::mix(car->position(), eye, 0.15f));
    auto* fader = props->AddComponent<PropFader>();
    fader->SetEnabled(false);
    tw.Frames(2);
    EXPECT_LT(YellowAroundThePlayer(*window, car->position(), 30), ring / 10) << "hidden under the opaque prop";
    fader->SetEnabled(true);
    tw.Seconds(0.5);
    EXPECT_GT(YellowAroundThePlayer(*window, car->position(), 30), ring / 3) << "seen through the faded prop";
}

// The pixels of a strip of the window, RGBA rows.
std::vector<unsigned char> Strip(engine::Window& window, int x0, int y0, int x1, int y1) {
    std::vector<unsigned char> rgba, out;
    int w = 0, h = 0;
    window.ReadPixels(rgba, w, h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) out.push_back(rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)]);
    return out;
}

TEST_F(GameWindowTest, TheGaragesSlidingModelsStayInsideTheirStage) {
    Open(540, 960);
    engine::Finger finger(tw.world, tw.runner);
    ASSERT_TRUE(finger.Tap("PickCar"));
    tw.Seconds(1.0);
    // Inside the card, left of the stage and above the left arrow: plain card.
    const float k = float(engine::Screen::width()) / 720.f;
    const int x0 = int(26 * k), x1 = int(58 * k), y0 = int(380 * k), y1 = int(600 * k);
    const auto atRest = Strip(*window, x0, y0, x1, y1);
    ASSERT_TRUE(finger.Tap("rightBtnObj"));
    int changed = 0;
    for (int frame = 0; frame < 20; ++frame) {   // the slide, a frame at a time
        tw.Frames(1);
        const auto now = Strip(*window, x0, y0, x1, y1);
        for (size_t i = 0; i < now.size(); ++i) changed += std::abs(int(now[i]) - int(atRest[i])) > 40;
    }
    EXPECT_EQ(changed, 0) << "a model was drawn over the card outside the stage";
}

}   // namespace
