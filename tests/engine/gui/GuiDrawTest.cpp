// The toolkit drawn for real: the game's window, its 3D renderer and the UI's
// GL back end, on a private Xvfb when there is no display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "../render/AllocationCounter.h"
#include "../render/VirtualDisplay.h"
#include "UITestSupport.h"
#include "engine/core/Node.h"
#include "engine/gui/Button.h"
#include "engine/gui/Font.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/Outline.h"
#include "engine/gui/Text.h"
#include "engine/gui/UIModelView.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Counts how often the immediate-mode pass reaches a behaviour, to be compared with the number of
// frames drawn.
class GuiCounter : public Behaviour {
public:
    int passes = 0;
    void OnGUI() override { ++passes; }
};

// A copy of the window's pixels, four bytes each, with the top row first.
struct Picture {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    // Positions outside the picture read the nearest edge pixel. The picture has to be filled
    // first, because with a zero width or height the upper limit of the clamp would lie below the
    // lower one. Alpha is dropped.
    glm::vec3 at(int x, int y) const {
        const unsigned char* c =
            &rgba[(size_t(std::clamp(y, 0, height - 1)) * size_t(width) + size_t(std::clamp(x, 0, width - 1))) * 4];
        return glm::vec3(c[0], c[1], c[2]) / 255.f;
    }
};

// The element's rectangle on screen (origin top-left, y down), in pixels.
ScreenRect OnScreen(Node& n) {
    // The rectangle has its origin at the bottom left with y up, so its top edge is y + height,
    // and that corner becomes the top left on screen. Width and height are taken over as they are,
    // which counts one canvas unit as one pixel.
    const UIRect r = Rect(n).WorldRect();
    const glm::vec2 topLeft = UISpaceToScreen({r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width, r.height};
}

glm::vec3 CentreOf(const Picture& p, Node& n) {
    const ScreenRect r = OnScreen(n);
    return p.at(int(r.x + r.width / 2), int(r.y + r.height / 2));
}

// Both loops stop before the far edge, so elements that touch share no pixels. Each match adds 1,
// which makes the result an area in pixels.
int CountInside(const Picture& p, Node& n, bool (*match)(glm::vec3)) {
    const ScreenRect r = OnScreen(n);
    int count = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) count += match(p.at(x, y));
    return count;
}

// Each channel may differ by about 15 steps of 255, enough for rounding to bytes but far less than
// the gaps between the colours used here.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(0.06f))); }
// The high threshold leaves out the faint pixels at the edges of smoothed glyphs.
bool White(glm::vec3 c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }

// Builds its pixels in memory, so no picture file is needed. Every row is alike, so only left and
// right can be told apart.
SpritePtr Checker() {
    auto s = std::make_shared<Sprite>();
    s->path = "test/checker";
    s->width = s->height = 8;
    s->rgba.resize(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        const bool left = i % 8 < 4;   // left half green, right half magenta
        unsigned char px[4] = {std::uint8_t(left ? 20 : 230), std::uint8_t(left ? 220 : 20),
                               std::uint8_t(left ? 40 : 230), 255};
        std::copy(px, px + 4, &s->rgba[size_t(i) * 4]);
    }
    return s;
}

}   // namespace

// What a screen of the game needs, drawn over a 3D scene: a button, a
// picture, Latin and Chinese text. The immediate-mode pass runs once a frame,
// and the window writes nothing into the directory the game was started from.
TEST(GuiInAWindow, TextsPicturesAndButtonsDrawOverTheSceneOnceAFrame) {
    std::string why;
    ASSERT_TRUE(testing_support::EnsureDisplay(why)) << "cannot start a display for the drawing tests: " << why;
    const auto previous = std::filesystem::current_path();
    const auto cwd = testing_support::FreshTempDir("sdguicwd");
    std::filesystem::current_path(cwd);
    // Puts the working directory back on every way out, including an ASSERT that returns early.
    // Without it later tests would run inside the temporary directory.
    struct Back {
        std::filesystem::path p;
        ~Back() { std::filesystem::current_path(p); }
    } back{previous};

    auto window = testing_support::OpenDrawingWindow(why);
    ASSERT_TRUE(window) << why;
    Picture pic;
    int passes = 0;
    // Samples are kept outside the block below, so that the checks can run after the world and the
    // window are gone.
    glm::vec3 button{0.f}, left{0.f}, right{0.f}, sky{0.f};
    int latinInk = 0, chineseInk = 0, blankInk = 0;
    {
        // The renderer is given a reference to the window, so the world has to end, with this
        // block, before the window is reset.
        testing_support::TestWorld tw;
        tw.world.AddSystem<Renderer>(*window);
        GuiRendererGL::Install(tw.world);
        Node* cam = tw.world.CreateNode("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>()->clearColor = {0.1f, 0.1f, 0.3f, 1.f};

        Node* canvas = gui_test::MakeCanvas(tw.world);
        // The elements are stacked with gaps so that each sample sees just one: the button covers
        // -360 to -240, the picture -100 to 100, the Chinese text 200 to 300, the Latin text 350
        // to 450 and the blank label -530 to -430.
        Node* play = gui_test::MakeElement(*canvas, "playBtn", {300, 120}, {0, -300});
        play->GetComponent<Image>()->color = {1.f, 0.5f, 0.f, 1.f};
        play->AddComponent<Button>();
        Node* picture = gui_test::MakeElement(*canvas, "Picture", {200, 200}, {0, 0});
        picture->GetComponent<Image>()->sprite = Checker();
        auto label = [&](const char* name, const char* text, glm::vec2 at) {
            Node* n = gui_test::MakeElement(*canvas, name, {600, 100}, at, false);
            auto* t = n->AddComponent<Text>();
            t->text = text;
            t->fontSize = 64;
            t->color = {1, 1, 1, 1};
            t->alignment = TextAnchor::MiddleCenter;
            return n;
        };
        Node* latin = label("Latin", "SPLASH", {0, 400});
        Node* chinese = label("Chinese", "地图编号", {0, 250});
        // A label without text shows that the white counted in the others comes from glyphs and
        // not from the element or the scene.
        Node* blank = label("Blank", "", {0, -480});
        auto* counter = tw.world.CreateNode("Counter")->AddComponent<GuiCounter>();

        const int frames = 4;
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents(tw.world);
            tw.Frames(1);
            // The last frame is left unpresented until its pixels are read, because the back
            // buffer's content is undefined after a swap.
            if (i + 1 < frames) window->Present();
        }
        window->ReadPixels(pic.rgba, pic.width, pic.height);
        window->Present();
        passes = counter->passes;

        button = CentreOf(pic, *play);
        const ScreenRect p = OnScreen(*picture);
        // A quarter and three quarters of the width are the middles of the two coloured halves. On
        // a 200 pixel picture that is 50 pixels from the seam, where filtering may mix the
        // colours.
        left = pic.at(int(p.x + p.width * 0.25f), int(p.y + p.height / 2));
        right = pic.at(int(p.x + p.width * 0.75f), int(p.y + p.height / 2));
        sky = pic.at(5, 5);
        latinInk = CountInside(pic, *latin, White);
        chineseInk = CountInside(pic, *chinese, White);
        blankInk = CountInside(pic, *blank, White);
        ASSERT_TRUE(Font::Default().loaded()) << "the font package fonts-wqy-microhei is needed";
        // Ink alone could also come from fallback marks, so each character is looked up as well.
        for (char32_t c : std::u32string_view(U"地图编号"))
            EXPECT_TRUE(Font::Default().Has(c)) << "glyph " << std::uint32_t(c) << " not baked";
        // The UI back end is removed while the world and the window with its GL context still
        // exist.
        GuiRendererGL::Uninstall(tw.world);
    }
    window.reset();

    EXPECT_EQ(passes, 4) << "one immediate-mode pass a frame";
    EXPECT_TRUE(Near(sky, {0.1f, 0.1f, 0.3f})) << "the scene's clear colour shows where no UI is";
    EXPECT_TRUE(Near(button, {1.f, 0.5f, 0.f})) << button.r << "," << button.g << "," << button.b;
    // The sprite's bytes give 220/255 = 0.86 green and 20/255 = 0.08 red on the left, and 230/255
    // = 0.90 red and blue on the right. The bounds leave some room around these.
    EXPECT_GT(left.g, 0.7f);
    EXPECT_LT(left.r, 0.25f);
    EXPECT_GT(right.r, 0.7f);
    EXPECT_GT(right.b, 0.7f);
    EXPECT_GT(latinInk, 300);
    EXPECT_GT(chineseInk, 600) << "four dense Chinese characters, not fallback marks";
    EXPECT_EQ(blankInk, 0);
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(cwd)) written.push_back(e.path().filename().string());
    // The message is built only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(written.empty()) << "files written into the working directory, first " << written.front();
}

// The frame in which one panel replaces another shows only the new one: the
// old canvas, and an element and a model taken out of a canvas that stays,
// are still in the tree while that frame draws, but none is painted, and the
// old canvas gets no OnGUI.
TEST(GuiInAWindow, TheFrameThatSwapsPanelsShowsOnlyTheNewOne) {
    std::string why;
    auto window = testing_support::OpenDrawingWindow(why);
    ASSERT_TRUE(window) << why;
    const glm::vec3 sky{0.1f, 0.1f, 0.3f}, orange{1.f, 0.5f, 0.f}, green{0.1f, 0.9f, 0.2f}, magenta{0.9f, 0.1f, 0.9f};
    Picture before, during;
    ScreenRect board{}, badge{}, keep{}, ready{};
    glm::vec2 carAt{0.f};
    int lobbyPasses = 0, lobbyPassesBefore = 0;
    {
        testing_support::TestWorld tw;
        tw.world.AddSystem<Renderer>(*window);
        GuiRendererGL::Install(tw.world);
        Node* cam = tw.world.CreateNode("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>()->clearColor = {sky, 1.f};
        Node* lobby = gui_test::MakeCanvas(tw.world, "Lobby");
        gui_test::MakeElement(*lobby, "Board", {600, 300}, {0, 300})->GetComponent<Image>()->color = {orange, 1.f};
        // Counts through a pointer to a local of the test, since the behaviour itself is destroyed
        // with the lobby before the count is compared.
        struct Tally : Behaviour {
            int* passes = nullptr;
            void OnGUI() override { ++*passes; }
        };
        lobby->AddComponent<Tally>()->passes = &lobbyPasses;
        Node* hud = gui_test::MakeCanvas(tw.world, "Hud");
        Node* badgeNode = gui_test::MakeElement(*hud, "Badge", {200, 100}, {0, -250});
        badgeNode->GetComponent<Image>()->color = {magenta, 1.f};
        Node* keepNode = gui_test::MakeElement(*hud, "Keep", {200, 100}, {0, -400});
        // A model in a panel that stays (the garage's carousel changing cars).
        Node* models = gui_test::MakeElement(*hud, "Models", {200, 120}, {0, 540}, false);
        models->AddComponent<UIModelView>();
        Node* car = models->CreateChild("OldCar");
        car->SetLocalPosition({0, 0, -99});
        // A unit box becomes 80 across, which fits the 200 by 120 view around it, and the sample
        // is taken at its centre.
        car->SetLocalScale(glm::vec3(80.f));
        car->AddComponent<MeshFilter>()->mesh = MeshFactory::Box({1, 1, 1});
        car->AddComponent<MeshRenderer>()->color = {0.95f, 0.3f, 0.35f, 1.f};

        // Swaps in Update, as the game's screens do.
        struct Swap : Behaviour {
            Node* lobby = nullptr;
            Node* badge = nullptr;
            Node* car = nullptr;
            Node* ready = nullptr;
            bool armed = false;
            void Update() override {
                if (!armed) return;
                // Disarmed before anything is destroyed, so the swap happens once. A second run
                // would pass on pointers to nodes that no longer exist.
                armed = false;
                // Destroy marks the node and leaves it in the tree until the end of the frame, so
                // the drawing that follows this Update still comes across it.
                world().Destroy(lobby);
                world().Destroy(badge);
                world().Destroy(car);
                Node* countdown = gui_test::MakeCanvas(world(), "Countdown");
                // Covers -75 to 75 around the centre, clear of the board at 150 to 450 and the
                // badge at -300 to -200. Their old places therefore have to show the sky and are
                // not simply hidden by the new panel.
                ready = gui_test::MakeElement(*countdown, "Ready", {300, 150}, {0, 0});
                // A local class cannot use the variables of the function around it, so the green
                // is written out again.
                ready->GetComponent<Image>()->color = {0.1f, 0.9f, 0.2f, 1.f};
            }
        };
        auto* swap = tw.world.CreateNode("Screens")->AddComponent<Swap>();
        swap->lobby = lobby;
        swap->badge = badgeNode;
        swap->car = car;
        // Draws one frame and, if given a picture, reads it before presenting. Null means the
        // frame is only drawn.
        auto frame = [&](Picture* shot) {
            window->PumpEvents(tw.world);
            tw.Frames(1);
            if (shot) window->ReadPixels(shot->rgba, shot->width, shot->height);
            window->Present();
        };
        for (int i = 0; i < 3; ++i) frame(nullptr);
        frame(&before);
        // The rectangles and the car's position are taken now, because these nodes are gone after
        // the next frame.
        board = OnScreen(*lobby->Find("Board"));
        badge = OnScreen(*badgeNode);
        keep = OnScreen(*keepNode);
        carAt = UISpaceToScreen(glm::vec2(car->position()));
        lobbyPassesBefore = lobbyPasses;
        // The handle turns null when its node is destroyed, so it can be tested afterwards, when
        // the plain pointer would dangle.
        const NodeHandle watchLobby = lobby;
        swap->armed = true;
        frame(&during);
        ASSERT_NE(swap->ready, nullptr);
        ready = OnScreen(*swap->ready);
        EXPECT_EQ(watchLobby, nullptr) << "the lobby went at the end of the frame";
        GuiRendererGL::Uninstall(tw.world);
    }
    window.reset();
    auto centre = [](const Picture& p, const ScreenRect& r) {
        return p.at(int(r.x + r.width / 2), int(r.y + r.height / 2));
    };
    // The earlier picture has to show the panels, or finding sky in the later one would prove
    // nothing.
    EXPECT_TRUE(Near(centre(before, board), orange));
    EXPECT_TRUE(Near(centre(before, badge), magenta));
    // Asks only for something other than the sky, so the check does not depend on how the model is
    // shaded.
    EXPECT_FALSE(Near(before.at(int(carAt.x), int(carAt.y)), sky)) << "the model shows before";
    const glm::vec3 b = centre(during, board), g = centre(during, badge);
    EXPECT_TRUE(Near(b, sky)) << "the lobby shows under the new panel: " << b.r << "," << b.g << "," << b.b;
    EXPECT_TRUE(Near(g, sky)) << "a removed element still shows: " << g.r << "," << g.g << "," << g.b;
    EXPECT_TRUE(Near(centre(during, ready), green));
    const glm::vec3 c = during.at(int(carAt.x), int(carAt.y));
    EXPECT_TRUE(Near(c, sky)) << "a removed model still shows: " << c.r << "," << c.g << "," << c.b;
    EXPECT_TRUE(White(centre(during, keep))) << "what stays is painted as before";
    // A count above zero shows that the lobby did receive OnGUI, which gives the equality below
    // its meaning.
    EXPECT_GT(lobbyPassesBefore, 0);
    EXPECT_EQ(lobbyPasses, lobbyPassesBefore) << "no OnGUI in the frame that removes it";
}

// A lobby-like screen with a grid over the scene, once its glyphs and pictures are on the
// GPU, draws its frames without touching the heap.
TEST(GuiInAWindow, AScreenInTheSteadyStateAllocatesNothing) {
    std::string why;
    auto window = testing_support::OpenDrawingWindow(why);
    ASSERT_TRUE(window) << why;
    std::size_t allocations = 0;
    {
        testing_support::TestWorld tw;
        tw.world.AddSystem<Renderer>(*window);
        GuiRendererGL::Install(tw.world);
        Node* cam = tw.world.CreateNode("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>();
        Node* canvas = gui_test::MakeCanvas(tw.world);
        // The buttons sit at 500, 340, 180, 20, -140 and -300, 100 high with gaps of 60, which
        // leaves the grid its own place at -500.
        for (int i = 0; i < 6; ++i) {
            Node* b =
                gui_test::MakeElement(*canvas, "Button" + std::to_string(i), {300, 100}, {0, 500.f - 160.f * float(i)});
            b->GetComponent<Image>()->sprite = Checker();
            b->AddComponent<Button>();
            Node* l = gui_test::MakeElement(*b, "Text", {300, 100}, {0, 0}, false);
            auto* t = l->AddComponent<Text>();
            // Odd buttons take markup with a size change and Chinese glyphs, even ones plain text,
            // so that more than one path through text layout is measured.
            t->text = i % 2 ? "<size=30>Level</size> 帧率" : "PLAY";
            t->fontSize = 48;
            if (i >= 4) {   // fitted: one shrunk, one cut as well
                t->text = "Konstantinopolis Wood";
                t->bestFit = true;
                // With a floor of 10 the long name can shrink until it fits, while a floor of 40
                // stops it early and the rest is cut.
                t->minFontSize = i == 4 ? 10 : 40;
            }
            l->AddComponent<Outline>();
        }
        // The window's own events come when the display sends them: taken only while warming up.
        Node* grid = gui_test::MakeElement(*canvas, "Grid", {600, 200}, {0, -500}, false);
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->cellSize = {180, 90};
        g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // Six cells in three columns make two rows, 540 by 180 without spacing, inside a grid of
        // 600 by 200.
        g->constraintCount = 3;
        for (int i = 0; i < 6; ++i) gui_test::MakeElement(*grid, "Cell", {1, 1});
        auto frames = [&](int n, bool events) {
            for (int i = 0; i < n; ++i) {
                if (events) window->PumpEvents(tw.world);
                tw.Frames(1);
                window->Present();
            }
        };
        // The first frames may allocate while glyphs are baked, pictures uploaded and buffers
        // grown to their final size.
        frames(30, true);
        // The counter keeps running, so the difference covers whatever happens between the two
        // readings. Only the 60 frames, each an update, a draw and a present, belong there.
        const std::size_t before = testing_support::AllocationCount();
        frames(60, false);
        allocations = testing_support::AllocationCount() - before;
        GuiRendererGL::Uninstall(tw.world);
    }
    // Zero for the whole run and not an average, so one allocation in a single frame is enough to
    // fail.
    EXPECT_EQ(allocations, 0u);
}
