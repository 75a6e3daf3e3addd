/*
 * Drives the log console inside a small test world: lines go in through engine::Log or HandleLog,
 * and the tests read the console's public fields to see what was stored, shown or moved. The base
 * fixture covers keys, shaking, collapsing and the line limit. The window fixture adds the
 * immediate-mode bridge and a finger that taps the rectangles the console reports. Stored lines
 * can be checked at once, while acceleration and window input need world frames before the result
 * is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DebugerGUI.h"
#include "engine/core/Log.h"
#include "engine/gui/Finger.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "support/TestWorld.h"

namespace {

glm::vec2 Centre(const engine::ScreenRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

struct DebugerGUITest : ::testing::Test {
    testing_support::TestWorld tw;
    DebugerGUI* console = nullptr;

    // The echo goes off first, so that nothing logged from here on reaches stderr. One frame then
    // runs, so each test body meets a console already living in a running world.
    DebugerGUITest() {
        engine::Log::SetEchoToStderr(false);
        console = tw.world.CreateNode("Console")->AddComponent<DebugerGUI>();
        tw.Frames(1);
    }
    // The echo switch is static and outlives the fixture, so it is put back for whatever test runs
    // next.
    ~DebugerGUITest() override { engine::Log::SetEchoToStderr(true); }

    // Adds each IsShown answer as 0 or 1. It asks by index because a line's visibility depends on
    // the line before it, not on its text alone.
    size_t ShownCount() const {
        size_t n = 0;
        for (size_t i = 0; i < console->logs.size(); ++i) n += console->IsShown(i);
        return n;
    }
};

TEST_F(DebugerGUITest, ToggleKeyShowsThenHidesAndAShakeOnlyOpens) {
    engine::Finger finger(tw.world, tw.runner);
    finger.PressKey(engine::Key::BackQuote);
    EXPECT_TRUE(console->visible);
    finger.PressKey(engine::Key::BackQuote);
    EXPECT_FALSE(console->visible);

    auto& input = engine::Input::Of(tw.world);
    input.SetAcceleration({0.5f, -1.f, 0.f});   // a tilt, well under the squared threshold of 4
    tw.Frames(1);
    EXPECT_FALSE(console->visible);
    // Either direction has a squared length of 3*3 + 1*1 = 10, over the threshold of 4. The second
    // shake meets an open console and must leave it open, where a toggle would close it.
    for (int shake = 0; shake < 2; ++shake) {
        input.SetAcceleration({shake ? -3.f : 3.f, -1.f, 0.f});
        tw.Frames(1);
        EXPECT_TRUE(console->visible) << "shake " << shake;
    }
    EXPECT_FLOAT_EQ(console->shakeDetectionThreshold, 4.f);
}

TEST_F(DebugerGUITest, EveryPlatformLogLineIsKeptWrappedInItsSizeWhileEnabled) {
    engine::Log::Warning("low fuel");
    ASSERT_EQ(console->logs.size(), 1u);
    EXPECT_EQ(console->logs[0].message, "<size=30>low fuel</size>");
    // rfind from position 0 can match only at the start, so this is a prefix test. The trace
    // itself varies with the call stack and only its wrapper is fixed.
    EXPECT_EQ(console->logs[0].stackTrace.rfind("<size=30>", 0), 0u);
    EXPECT_EQ(console->logs[0].type, engine::LogLevel::Warning);

    // The size is read when a line arrives. It is written without needless digits: 30 gives "30"
    // and 22.5 gives "22.5".
    console->FontSize = 22.5f;
    engine::Log::Info("small");
    EXPECT_EQ(console->logs.back().message, "<size=22.5>small</size>");

    console->SetEnabled(false);
    engine::Log::Error("while off");
    EXPECT_EQ(console->logs.size(), 2u);
}

TEST_F(DebugerGUITest, CollapseHidesOnlyRepeatsOfTheLineBefore) {
    struct Case {
        std::vector<std::string> lines;
        size_t shown;
    };
    // Only a neighbour counts as a repeat. In the last case a, b and the final a are shown, which
    // makes 3; dropping every duplicate would leave 2.
    const Case cases[] = {
        {{"same", "same", "same"}, 1},
        {{"same", "other", "same"}, 3},
        {{"a", "a", "b", "b", "a"}, 3},
    };
    for (const Case& c : cases) {
        // Without clearing, the last line of one case would be the neighbour of the next case's
        // first: both of the first two cases meet at "same".
        console->logs.clear();
        for (const std::string& line : c.lines) engine::Log::Info(line);
        console->collapse = true;
        EXPECT_EQ(ShownCount(), c.shown) << c.lines.size() << " lines";
        console->collapse = false;
        EXPECT_EQ(ShownCount(), c.lines.size());
        EXPECT_EQ(console->logs.size(), c.lines.size()) << "collapse hides, it never drops";
    }
}

TEST_F(DebugerGUITest, TheLimitDropsTheOldestLinesOnlyWhenSwitchedOn) {
    for (bool restrict : {false, true}) {
        console->logs.clear();
        console->restrictLogCount = restrict;
        for (int i = 1; i <= 1001; ++i) console->HandleLog("line " + std::to_string(i), "", engine::LogLevel::Info);
        if (!restrict) {
            EXPECT_EQ(console->logs.size(), 1001u);
            continue;
        }
        ASSERT_EQ(console->logs.size(), 1000u);
        EXPECT_EQ(console->logs.front().message, DebugerGUI::WrapSize("line 2", 30));
        EXPECT_EQ(console->logs.back().message, DebugerGUI::WrapSize("line 1001", 30));
    }
}

// The window through the immediate-mode pass of the frame, pressed by a finger.
struct DebugerGUIWindowTest : DebugerGUITest {
    engine::Finger finger{tw.world, tw.runner};
    // The bridge is requested for its effect on the world, not for its result. The two frames then
    // run with the window visible, so its rectangles are laid out before a test reads or taps
    // them.
    DebugerGUIWindowTest() {
        engine::ImGuiBridge::Of(tw.world);
        console->visible = true;
        tw.Frames(2);
    }
    void Press(const engine::ScreenRect& control) {
        finger.Tap(Centre(control));
        tw.Frames(1);   // the bridge lets a release within one frame land in the next
    }
};

TEST_F(DebugerGUIWindowTest, ToolbarControlsPressedByAFinger) {
    EXPECT_EQ(console->windowRect.x, 20.f);
    // The window keeps 20 pixels free on both sides, so a screen 800 wide would give it 760.
    EXPECT_EQ(console->windowRect.width, float(engine::Screen::width() - 40));
    engine::Log::Info("one");
    engine::Log::Info("two");

    Press(console->toolbarRects().clear);
    EXPECT_TRUE(console->logs.empty());
    engine::Log::Info("after");
    ASSERT_EQ(console->logs.size(), 1u);
    EXPECT_EQ(console->logs[0].message, "<size=30>after</size>");

    Press(console->toolbarRects().stack);
    EXPECT_FALSE(console->StackLog);
    EXPECT_FALSE(console->logs[0].stackTrace.empty()) << "switching the traces off keeps them";
    Press(console->toolbarRects().collapse);
    EXPECT_TRUE(console->collapse);
    Press(console->toolbarRects().close);
    EXPECT_FALSE(console->visible);
    EXPECT_EQ(console->logs.size(), 1u) << "closing keeps the list";
}

TEST_F(DebugerGUIWindowTest, DraggedByItsTopStripTheWindowStaysWhereItWasDropped) {
    const engine::ScreenRect start = console->windowRect;
    // This drag begins 200 pixels below the window's top, in the list, so it must not move the
    // window.
    finger.Drag({start.x + 100.f, start.y + 200.f}, {start.x + 160.f, start.y + 260.f});
    tw.Frames(1);
    EXPECT_EQ(console->windowRect.x, start.x) << "a drag across the list leaves the window";

    // Beginning 10 pixels below the top lands in the drag strip. The window follows the finger by
    // 160 - 100 = 60 across and 90 - 10 = 80 down, give or take a pixel.
    finger.Drag({start.x + 100.f, start.y + 10.f}, {start.x + 160.f, start.y + 90.f});
    tw.Frames(1);
    EXPECT_NEAR(console->windowRect.x, start.x + 60.f, 1.f);
    EXPECT_NEAR(console->windowRect.y, start.y + 80.f, 1.f);
    const engine::ScreenRect dropped = console->windowRect;

    // Hiding and showing the window again must not lay it out afresh at its first position.
    finger.PressKey(engine::Key::BackQuote);
    tw.Frames(1);
    finger.PressKey(engine::Key::BackQuote);
    tw.Frames(2);
    EXPECT_TRUE(console->visible);
    EXPECT_EQ(console->windowRect.x, dropped.x);
    EXPECT_EQ(console->windowRect.y, dropped.y);
}

}   // namespace
