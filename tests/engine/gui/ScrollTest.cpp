#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/gui/Button.h"
#include "engine/gui/Finger.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/ScrollRect.h"
#include "support/TestWorld.h"

using namespace engine;

// A report list: ten 60-unit rows in a 200-unit window at the screen's centre.
struct ReportList {
    testing_support::TestWorld tw;
    Finger finger{tw.world, tw.runner};
    Node* canvas = gui_test::MakeCanvas(tw.world);
    Node* window = gui_test::MakeElement(*canvas, "window", {400, 200});
    Node* content = gui_test::MakeElement(*window, "scrollContent", {0, 600}, {0, 0}, false);
    int clicks[10] = {};

    ReportList() {
        window->AddComponent<RectMask>();
        auto* scroll = window->AddComponent<ScrollRect>();
        scroll->content = &Rect(*content);
        auto& rt = Rect(*content);
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetAnchoredPosition({0, 0});
        auto* grid = content->AddComponent<GridLayoutGroup>();
        grid->cellSize = {400, 60};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        for (int i = 0; i < 10; ++i) {
            Node* row = gui_test::MakeElement(*content, "Item" + std::to_string(i), {1, 1});
            row->AddComponent<Button>()->onClick.AddListener([this, i] { ++clicks[i]; });
        }
    }
    float ContentTop() {
        Canvas::UpdateLayout(tw.world);
        return Rect(*content).WorldRect().y + Rect(*content).WorldRect().height;
    }
};

TEST(ScrollRect, DraggingMovesTheRowsAndStopsAtTheEnds) {
    ReportList l;
    float top = 740;   // the window spans 540..740 in UI space
    EXPECT_NEAR(l.ContentTop(), top, 1e-3f);
    l.finger.Drag({360, 700}, {360, 580}, 4);   // finger up the screen: the list moves up
    EXPECT_NEAR(l.ContentTop(), top + 120, 1e-3f) << "the rows follow the finger from the press on";
    l.finger.Drag({360, 700}, {360, 100}, 6);   // far past the end
    EXPECT_NEAR(l.ContentTop() - 600, 540, 1e-3f) << "the last row rests on the window's bottom";
    l.finger.Drag({360, 550}, {360, 1250}, 6);
    EXPECT_NEAR(l.ContentTop(), top, 1e-3f);
}

TEST(ScrollRect, RowsOutsideTheWindowAreNeitherHitNorClickedThrough) {
    ReportList l;
    // Item 4 lies below the window (UI y 440..500): a tap there reaches nothing.
    l.finger.Tap({360, 1280 - 470});
    EXPECT_EQ(l.clicks[4], 0);
    l.finger.Tap({360, 1280 - 710});   // item 0 inside the window
    EXPECT_EQ(l.clicks[0], 1);
}
