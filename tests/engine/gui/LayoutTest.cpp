/*
 * Checks UI layout by its numbers: elements are placed with anchors, pivots and sizes,
 * Canvas::UpdateLayout runs, and the resulting world rectangles are compared with values worked
 * out by hand. These rectangles are in screen pixels with the origin at the bottom left, so x and
 * y name the lower left corner. The tests assume a 720 x 1280 reference screen. Changes to an
 * element or to the screen size are followed by a new UpdateLayout before rectangles are read.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/input/Screen.h"
#include "support/TestWorld.h"

using namespace engine;
using gui_test::MakeCanvas;
using gui_test::MakeElement;

namespace {

// Sets the screen size for one scope. The size is static state shared by the tests, so the
// destructor puts the headless one back even when a test returns early.
struct ScreenSize {
    ScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::ResetToHeadless(); }
};

void ExpectRect(const UIRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}   // namespace

TEST(RectLayout, AnchorsPivotAndSizeGiveTheWorldRectangle) {
    testing_support::TestWorld tw;
    Node* canvas = MakeCanvas(tw.world);
    // Top-right corner box, pivot at its own top-right, 20 units in from both edges.
    Node* box = MakeElement(*canvas, "box", {100, 50});
    auto& rt = Rect(*box);
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetAnchoredPosition({-20, -20});
    // A child stretched over its parent with 10-unit margins.
    Node* inner = MakeElement(*box, "inner", {-20, -20});
    // With stretched anchors the size is added to the parent's: 100 - 20 = 80 wide and 50 - 20 =
    // 30 high. Centred in the parent at (600, 1210), that starts at (610, 1220).
    Rect(*inner).SetAnchors({0, 0}, {1, 1});
    Rect(*inner).SetAnchoredPosition({0, 0});
    Canvas::UpdateLayout(tw.world);

    ExpectRect(rt.WorldRect(), 720 - 20 - 100, 1280 - 20 - 50, 100, 50);
    ExpectRect(Rect(*inner).WorldRect(), 610, 1220, 80, 30);
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-20, -20));
}

TEST(RectLayout, CanvasScalesTheReferenceToTheWindowAndKeepsAnchoredPlaces) {
    testing_support::TestWorld tw;
    Node* canvas = MakeCanvas(tw.world);
    Node* bottomLeft = MakeElement(*canvas, "bl", {100, 100});
    Rect(*bottomLeft).SetAnchors({0, 0}, {0, 0});
    // The pivot is in the middle, so a centre at (50, 50) puts the lower left corner at (0, 0).
    Rect(*bottomLeft).SetAnchoredPosition({50, 50});
    Canvas::UpdateLayout(tw.world);
    ExpectRect(Rect(*bottomLeft).WorldRect(), 0, 0, 100, 100);

    {
        // The inner block ends this size before the next one is set. Otherwise its destructor
        // would run last and the two would overlap.
        ScreenSize window(540, 960);   // the desktop window: 0.75 of the reference
        Canvas::UpdateLayout(tw.world);
        EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.75f);
        ExpectRect(Rect(*bottomLeft).WorldRect(), 0, 0, 75, 75);
        EXPECT_EQ(Rect(*canvas).size(), glm::vec2(720, 1280));
    }
    // The scale follows the width, 1080 / 720 = 1.5, so only 1280 / 1.5 = 853.3 units of height
    // remain.
    ScreenSize wide(1080, 1280);   // wider than the reference: the canvas keeps its width, shrinks in height
    Canvas::UpdateLayout(tw.world);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1.5f);
    EXPECT_NEAR(Rect(*canvas).size().y, 1280 / 1.5f, 1e-3f);
    ExpectRect(Rect(*bottomLeft).WorldRect(), 0, 0, 150, 150);
}

TEST(RectLayout, MovingTheNodeMovesTheAnchoredPosition) {
    testing_support::TestWorld tw;
    Node* canvas = MakeCanvas(tw.world);
    Node* e = MakeElement(*canvas, "e", {10, 10}, {5, 5});
    Canvas::UpdateLayout(tw.world);
    // Layout has to take the moved node as the new truth rather than write the old anchored place
    // back over it: 5 + 20 = 25.
    e->SetLocalPosition(e->localPosition() + glm::vec3(20, 0, 0));   // what a tween does
    Canvas::UpdateLayout(tw.world);
    EXPECT_EQ(Rect(*e).anchoredPosition(), glm::vec2(25, 5));
    Rect(*e).SetAnchoredPosition3D({20, 22, 0});
    EXPECT_EQ(Rect(*e).anchoredPosition3D(), glm::vec3(20, 22, 0));
}

TEST(GridLayout, FixedColumnsPlaceCellsRowByRowFromTheTopLeft) {
    testing_support::TestWorld tw;
    Node* canvas = MakeCanvas(tw.world);
    Node* grid = MakeElement(*canvas, "grid", {400, 400}, {0, 0}, false);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    // The size of 1 x 1 does not matter, since the grid gives its children the cell size.
    for (int i = 0; i < 5; ++i) MakeElement(*grid, "c" + std::to_string(i), {1, 1});
    grid->child(1)->SetActive(false);   // hidden cells leave no gap
    Canvas::UpdateLayout(tw.world);

    // The grid's rectangle spans x 160..560 and y 440..840 in UI space.
    ExpectRect(Rect(*grid->child(0)).WorldRect(), 160, 790, 100, 50);
    ExpectRect(Rect(*grid->child(2)).WorldRect(), 270, 790, 100, 50);
    ExpectRect(Rect(*grid->child(4)).WorldRect(), 160, 735, 100, 50);
    EXPECT_EQ(g->ColumnCount(), 3);
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    EXPECT_EQ(g->ColumnCount(), 3);   // (400 + 10) / 110 columns fit
}

TEST(RectProjection, ScreenPointsLandOnTheElementPlane) {
    testing_support::TestWorld tw;
    Node* canvas = MakeCanvas(tw.world);
    Node* e = MakeElement(*canvas, "e", {200, 200});
    Canvas::UpdateLayout(tw.world);
    glm::vec3 p;
    // Screen y runs down; UI space y runs up.
    ASSERT_TRUE(ScreenPointToWorldPointInRectangle(Rect(*e), {400, 100}, nullptr, p));
    EXPECT_NEAR(p.x, 400, 1e-3f);
    EXPECT_NEAR(p.y, 1180, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_TRUE(RectangleContainsScreenPoint(Rect(*e), {360, 640}, nullptr));
    // 10 pixels past the right edge at 460.
    EXPECT_FALSE(RectangleContainsScreenPoint(Rect(*e), {470, 640}, nullptr));
    // Turned edge-on to the viewer, the plane cannot be reached.
    e->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(ScreenPointToWorldPointInRectangle(Rect(*e), {400, 100}, nullptr, p));
    // A miss also clears the output, which still held the earlier hit.
    EXPECT_EQ(p, glm::vec3(0));
}
