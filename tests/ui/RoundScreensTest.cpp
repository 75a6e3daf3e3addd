// The screens over real rounds: the round loop runs on a small arena and a
// finger plays through the lobby, the dialogs and the result screens.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ScreensOverRounds.h"
#include "content/Content.h"
#include "content/UiPanels.h"
#include "engine/gui/Finger.h"
#include "engine/gui/Text.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"   // tests/game
#include "game/GameManager.h"
#include "game/PlayerCar.h"
#include "ui/UIManager.h"

namespace {

using game_test::ArenaShape;
using game_test::GameFixture;
using ui_test::ScreensOverRounds;

// Makes the loss predictable: the rivals start at z 4 to 4.5 while the player drives the other way
// and is the first one out.
ArenaShape FourRivalsNorthPlayerHeadingSouth() {
    ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 4.f}, {-1.f, 0.f, 4.5f}, {1.f, 0.f, 4.5f}, {3.f, 0.f, 4.f}};
    a.playerHeading = 180.f;   // straight off the south edge
    return a;
}

TEST(ScreensOverRounds, PlayPressedTwiceStartsOneRoundAndALossWaitsBeforeContinue) {
    ScreensOverRounds s({FourRivalsNorthPlayerHeadingSouth()});
    ASSERT_TRUE(s.Tap("playBtn"));
    s.Tap("playBtn");   // the lobby may already be gone; either way one round starts
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStateReadying; }, 5.0));
    EXPECT_EQ(s.Text("textObj"), "READY?");
    EXPECT_EQ(s.Text("scoreNode"), "kill: 0");
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStateResult; }, 30.0));
    EXPECT_EQ(std::count(s.f.statesSeen.begin(), s.f.statesSeen.end(), GameStateReadying), 1);

    // The player drove off at once: the four rivals are still on the island.
    ASSERT_EQ(s.f.controller()->cars.size(), 4u);
    // The rank counts the rivals still driving: four ahead of the player gives 5.
    EXPECT_EQ(s.Text("rankText"), "5");
    EXPECT_EQ(s.Shown("continueBtn"), nullptr);
    // After a loss the button is held back: still absent after 1.7 s, present 0.2 s later.
    s.f.runner.RunSeconds(1.7);
    EXPECT_EQ(s.Shown("continueBtn"), nullptr);
    s.f.runner.RunSeconds(0.2);
    ASSERT_NE(s.Shown("continueBtn"), nullptr);
    ASSERT_TRUE(s.Tap("continueBtn"));
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStateWaiting; }, 5.0));
    s.f.Frame();
    EXPECT_NE(s.Shown("playBtn"), nullptr);
}

// The score bar lies over the steering surface, so a drag that begins on its kill counter must
// still reach the car.
TEST(ScreensOverRounds, DragsOverTheScoreBarSteerThePlayersCar) {
    ArenaShape a;
    a.placeholders = {{-4.f, 0.f, 4.f}, {4.f, 0.f, 4.f}};
    a.playerStart = {0.f, 0.f, -3.f};
    ScreensOverRounds s({a, a});
    ASSERT_TRUE(s.Tap("playBtn"));
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStatePlaying; }, 5.0));
    PlayerCar* player = s.f.player();
    ASSERT_NE(player, nullptr);
    const float before = player->node().eulerAngles().y;
    ASSERT_NE(s.Shown("scoreNode"), nullptr);
    ASSERT_TRUE(s.finger.Drag("scoreNode", {200.f, 200.f}, 6));   // from the kill counter down and right
    s.f.runner.RunSeconds(0.3);
    const float after = player->node().eulerAngles().y;
    // std::remainder folds the difference into -180 to 180, so a turn from 350 to 10 counts as 20
    // and not as -340. This check proves that the car turned at all; the next one proves where to,
    // with right at 90 and down at 180 giving 135 between them.
    EXPECT_GT(std::abs(std::remainder(after - before, 360.f)), 20.f) << before << " -> " << after;
    EXPECT_NEAR(std::remainder(after - 135.f, 360.f), 0.f, 5.f) << "down and right on screen is a heading of 135";
}

TEST(ScreensOverRounds, ArenaRoundEnteredThroughTheDialogsShowsItsBoardAndReport) {
    ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}};
    ScreensOverRounds s({a, a});
    s.f.steerPlayerHome = true;
    ASSERT_TRUE(s.Tap("ArenaPlayAction"));
    ASSERT_TRUE(s.Tap("ArenaTimeLimitAction"));
    ASSERT_TRUE(s.Tap("NoAction"));
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStatePlaying; }, 5.0));
    EXPECT_EQ(s.f.gm->gameMode, GameModeArena1);
    EXPECT_EQ(s.Text("lifeObj"), "life: 1");
    // rfind with position 0 can match only at the start, so this tests the prefix. The seconds are
    // left open because part of the time may already have run.
    EXPECT_EQ(s.Text("timeObj").rfind("Time: ", 0), 0u) << s.Text("timeObj");
    EXPECT_EQ(s.Text("top3Obj/Name").empty(), false);

    // The round may last its full time limit, so the wait is that limit plus ten seconds of slack.
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStateResult; }, GameConfig::arenaTime + 10.0));
    const bool won = s.f.gm->Victory();
    // Both outcomes are accepted, but they differ in timing: after a win the report is expected
    // within a frame, after a loss only once its delay has passed.
    if (!won) {
        EXPECT_EQ(s.Shown("Item0"), nullptr) << "the report waits a second after a loss";
        s.f.runner.RunSeconds(1.05);
    } else {
        s.f.Frame();
    }
    const size_t cars = s.f.gm->GetReportInfo().size();
    for (size_t i = 0; i < cars; ++i) EXPECT_NE(s.Shown("Item" + std::to_string(i)), nullptr) << i;
    // The round can also end before the clock does, so the text is checked only when the time has
    // really run out.
    if (s.f.gm->leftTime <= 0) {
        EXPECT_EQ(s.Text("timeObject"), "Time up");
    }
    ASSERT_TRUE(s.Tap("continueBtn"));
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStateWaiting; }, 5.0));
}

}   // namespace
