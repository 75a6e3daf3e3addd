/*
 * Runs whole frames of a small test world and checks how immediate-mode windows, the UI canvas and
 * the scene share touches and drawing. Finger gestures go in through the world's runner, and
 * results are read back from component counters, from ImGui's draw data or from a private draw
 * list. Gestures use screen pixels with y running down. Each test needs a frame or two before its
 * first check, so that windows, layout and glyphs exist.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "UITestSupport.h"
#include "engine/gui/Button.h"
#include "engine/gui/Finger.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/Outline.h"
#include "engine/gui/Text.h"
#include "engine/gui/UIModelView.h"
#include "engine/gui/UIPainter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

#include <algorithm>
#include "support/TestWorld.h"

using namespace engine;

namespace {
// A window with one button, drawn anew at each OnGUI call, that counts its presses and reports
// where it stands.
class ConsoleWindow : public Behaviour {
public:
    int presses = 0;
    ImVec2 place{100, 100};
    void OnGUI() override {
        // The Once condition applies the position on the first call and ignores it afterwards.
        // Without it the window would be pinned to its start on each frame, and the reading of
        // place below could not follow a drag.
        ImGui::SetNextWindowPos(place, ImGuiCond_Once);
        ImGui::SetNextWindowSize({300, 200}, ImGuiCond_Once);
        ImGui::Begin("Console");
        // The cursor is relative to the window's corner, title bar included. With the window at
        // (100, 100) the button covers x 120..320 and y 160..220, so a tap at (220, 190) hits its
        // centre.
        ImGui::SetCursorPos({20, 60});
        if (ImGui::Button("Clear", {200, 60})) ++presses;
        place = ImGui::GetWindowPos();
        ImGui::End();
    }
};
}   // namespace

TEST(ImGuiBridge, AWindowTakesItsPressesAndTheCanvasBelowGetsNone) {
    testing_support::TestWorld tw;
    ImGuiBridge::Of(tw.world);
    Finger finger(tw.world, tw.runner);
    Node* canvas = gui_test::MakeCanvas(tw.world);
    // As large as the 720 x 1280 screen, so it lies under the window too, and a press leaking
    // through would raise clicks.
    Node* under = gui_test::MakeElement(*canvas, "under", {720, 1280});
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto* console = tw.world.CreateNode("Console")->AddComponent<ConsoleWindow>();
    tw.Frames(2);

    finger.Tap({220, 190});   // on the window's button
    tw.Frames(2);
    EXPECT_EQ(console->presses, 1);
    EXPECT_EQ(clicks, 0);

    // Dragged by its title bar, the window moves with the finger.
    finger.Drag({150, 108}, {250, 308}, 5);
    tw.Frames(1);
    EXPECT_NEAR(console->place.x, 200, 1.f);
    EXPECT_NEAR(console->place.y, 300, 1.f);
    EXPECT_EQ(clicks, 0);
    // The window now covers about x 200..500 and y 300..500, well away from this point.
    finger.Tap({700, 1200});   // off the window the canvas is pressed again
    EXPECT_EQ(clicks, 1);
}

TEST(ImGuiBridge, TheCanvasIsPaintedIntoTheFrameWithItsTextOutlined) {
    testing_support::TestWorld tw;
    ImGuiBridge::Of(tw.world);
    Node* canvas = gui_test::MakeCanvas(tw.world);
    Node* label = gui_test::MakeElement(*canvas, "label", {400, 100}, {0, 0}, false);
    auto* text = label->AddComponent<Text>();
    text->text = "READY?";
    text->fontSize = 60;
    tw.Frames(1);
    // Sums the vertices of the whole frame, not of the label alone. The exact factor of five below
    // therefore holds only while the text is all that gets drawn.
    auto vertices = [] {
        ImDrawData* d = ImGui::GetDrawData();
        int n = 0;
        for (int i = 0; i < d->CmdListsCount; ++i) n += d->CmdLists[i]->VtxBuffer.Size;
        return n;
    };
    int plain = vertices();
    EXPECT_GT(plain, 0);
    label->AddComponent<Outline>();
    tw.Frames(1);
    EXPECT_EQ(vertices(), plain * 5);   // four shifted copies under the text
    label->GetComponent<Outline>()->SetEnabled(false);
    tw.Frames(1);
    EXPECT_EQ(vertices(), plain);
}

TEST(UIModelView, ModelsInAPanelLeaveTheSceneCameraToTheCanvas) {
    testing_support::TestWorld tw;
    Node* canvas = gui_test::MakeCanvas(tw.world);
    Node* panel = gui_test::MakeElement(*canvas, "carContent", {300, 300}, {0, 0}, false);
    auto* view = panel->AddComponent<UIModelView>();
    Node* car = panel->CreateChild("CarModel_1");
    car->AddComponent<MeshFilter>();
    auto* inPanel = car->AddComponent<MeshRenderer>();
    auto* inScene = tw.world.CreateNode("Island")->AddComponent<MeshRenderer>();
    tw.Frames(1);
    // A reference, so the check after the second frame sees the updated list without fetching it
    // again.
    const auto& scene = RenderScene::Of(tw.world).meshes();
    EXPECT_EQ(std::count(scene.begin(), scene.end(), inPanel), 0);
    EXPECT_EQ(std::count(scene.begin(), scene.end(), inScene), 1);
    EXPECT_EQ(view->meshes(), std::vector<MeshRenderer*>{inPanel});

    // A model made during the frame (the carousel rebuilds) is taken before drawing too.
    Node* next = panel->CreateChild("CarModel_2");
    auto* added = next->AddComponent<MeshRenderer>();
    tw.Frames(1);
    EXPECT_EQ(std::count(scene.begin(), scene.end(), added), 0);
    EXPECT_EQ(view->meshes().size(), 2u);
    // The canvas world maps onto the whole screen.
    glm::vec4 corner = UIModelView::Projection() * glm::vec4(720, 1280, 0, 1);
    EXPECT_NEAR(corner.x, 1.f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.f, 1e-5f);
}

TEST(ImGuiBridge, ASecondFingerDoesNotMoveTheFirstOnesWindowDrag) {
    testing_support::TestWorld tw;
    ImGuiBridge::Of(tw.world);
    auto* console = tw.world.CreateNode("Console")->AddComponent<ConsoleWindow>();
    Finger first(tw.world, tw.runner, 1), second(tw.world, tw.runner, 2);
    tw.Frames(2);
    // Grabs the title bar, 50 right of and 8 below the window's corner. The five moves end at
    // (250, 208), a shift of 100 both ways, which takes the window from (100, 100) to (200, 200).
    first.Down({150, 108});
    second.Down({600, 1000});
    second.MoveTo({500, 1000});
    second.Up();   // lifting the other finger does not let go of the window
    for (int i = 1; i <= 5; ++i) first.MoveTo({150.f + 20.f * float(i), 108.f + 20.f * float(i)});
    first.Up();
    tw.Frames(1);
    EXPECT_NEAR(console->place.x, 200, 1.f);
    EXPECT_NEAR(console->place.y, 200, 1.f);
}

TEST(UIPainter, OnAHighDensityScreenTheCanvasIsPaintedInWindowPoints) {
    testing_support::TestWorld tw;
    ImGuiBridge& bridge = ImGuiBridge::Of(tw.world);
    Node* canvas = gui_test::MakeCanvas(tw.world);
    Node* box = gui_test::MakeElement(*canvas, "box", {100, 50});
    Rect(*box).SetAnchors({0, 1}, {0, 1});
    Rect(*box).SetPivot({0, 1});
    Rect(*box).SetAnchoredPosition({40, -20});   // 40 px from the left, 20 px from the top
    gui_test::MakeElement(*box, "label", {100, 50}, {0, 0}, false)->AddComponent<Text>()->text = "Hi";
    tw.Frames(1);   // the context exists and the glyphs are baked
    // The draw list below takes its shared data from the current ImGui context, so this has to
    // come first.
    bridge.MakeCurrent();
    // Paints the canvas into a list of its own and returns the box around its vertices as left,
    // top, right, bottom.
    auto bounds = [&](float scale) {
        ImDrawList list(ImGui::GetDrawListSharedData());
        // A list made by hand has no draw command or clip rectangle yet. The reset supplies the
        // first command, and the full-screen clip keeps the text from being culled.
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        UIPainter::Paint(tw.world, list, {}, scale);
        // Starts inside out so that the first vertex replaces all four sides. If nothing were
        // painted, the huge values would remain and fail the checks.
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (const ImDrawVert& v : list.VtxBuffer)
            b = {std::min(b.x, v.pos.x), std::min(b.y, v.pos.y), std::max(b.z, v.pos.x), std::max(b.w, v.pos.y)};
        return b;
    };
    // At scale 1 the box starts at (40, 20) and ends at x = 40 + 100 = 140. At 0.5 it should start
    // at (20, 10) and end at x = 70.
    glm::vec4 pixels = bounds(1.f), points = bounds(0.5f);
    // Filled shapes carry half a pixel of anti-aliased fringe.
    EXPECT_NEAR(pixels.x, 40, 0.51f);
    EXPECT_NEAR(pixels.y, 20, 0.51f);
    EXPECT_NEAR(pixels.z, 140, 0.51f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(points[i], pixels[i] * 0.5f, 0.51f) << i;   // text included
}
