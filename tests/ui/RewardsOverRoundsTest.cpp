// The reward controls over real rounds: a bonus video doubles a round's pay
// once and ends the result step; a video in the reward dialog buys lives.
#include <string>

#include <gtest/gtest.h>

#include "HouseVideo.h"
#include "ScreensOverRounds.h"
#include "content/Content.h"
#include "content/UiPanels.h"
#include "data/SaveManager.h"
#include "engine/gui/Finger.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"   // tests/game
#include "game/GameManager.h"
#include "ui/ArenaResult.h"
#include "ui/ResultUI.h"
#include "ui/UIManager.h"

namespace {

using game_test::ArenaShape;

// Joins real rounds on two arenas with the ad service, so that presses run through the game's own
// round logic. AddAdService returns after the time the first video needs to load, so a test can
// press a reward control without waiting for it. Passing false keeps the service but leaves it no
// house video to show.
struct RewardsOverRounds : ui_test::ScreensOverRounds {
    explicit RewardsOverRounds(bool houseVideo = true) : ScreensOverRounds({Arena(), Arena()}) {
        ads = &ui_test::AddAdService(f.world, f.runner, *f.mainScene, houseVideo);
    }
    static ArenaShape Arena() {
        ArenaShape a;
        a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}};
        return a;
    }
    // The second control belongs to the dialog that the first one opens, so the order matters, and
    // a failed first press ends the attempt.
    bool EnterArena() { return Tap("ArenaPlayAction") && Tap("ArenaTimeLimitAction"); }

    // A won round of either mode, up to its result screen.
    bool WinRound(bool arena) {
        if (arena ? !(EnterArena() && Tap("NoAction")) : !Tap("playBtn")) return false;
        // The press only asks for a round, so the forced victory has to wait until play has begun.
        // Both waits have a time limit, which turns a stuck round into a false result instead of
        // an endless run.
        if (!RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 5.0)) return false;
        f.gm->DebugVictory();
        if (arena) f.gm->leftTime = 1;   // revived rivals would keep the round going
        return RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0);
    }

    LocalAdClient* ads = nullptr;
};

TEST(RewardsOverRounds, AWatchedBonusDoublesThePayOnceAndLeavesTheResult) {
    for (const bool arena : {false, true}) {
        SCOPED_TRACE(arena ? "arena" : "normal");
        RewardsOverRounds s;
        s.f.save->SaveCoinCount(10);
        ASSERT_TRUE(s.WinRound(arena));
        // The pay comes from the round itself, so the later checks are relative to it. With a pay
        // of 30, the balance goes from 10 to 40 with the win and to 70 with the video, while the
        // pending change grows to 60.
        const int pay = s.f.gm->roundPay;
        ASSERT_GT(pay, 0);
        EXPECT_EQ(s.Text("Count"), std::to_string(pay));
        EXPECT_EQ(s.f.save->coinCount, 10 + pay);

        ASSERT_TRUE(s.Tap("rewardAdBtn"));
        ASSERT_TRUE(ui_test::WatchToTheEnd(*s.ads, s.f.runner, s.finger));
        EXPECT_EQ(s.f.save->coinCount, 10 + 2 * pay);
        EXPECT_EQ(s.f.save->coinChangeValue, 2 * pay);
        EXPECT_EQ(s.Shown("rewardAdBtn"), nullptr);
        if (arena) {
            auto* rect = s.Shown("continueBtn")->GetComponent<engine::RectTransform>();
            EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0.f, 69.f));
        }
        // A second press (as a script could still make) changes nothing.
        for (const auto& panel : s.f.ui->activeUIListForTests()) {
            // The control is hidden by now and cannot be tapped, so the action is called directly.
            // Which of the two components exists depends on the mode, hence both lookups. The two
            // frames that follow give a wrongly started video time to show up.
            if (auto* r = panel->GetComponent<ResultUI>()) r->RewardAction();
            if (auto* r = panel->GetComponent<ArenaResult>()) r->RewardAction();
        }
        s.f.runner.RunFrames(2);
        EXPECT_FALSE(s.ads->isVideoShowing());
        EXPECT_EQ(s.f.save->coinCount, 10 + 2 * pay);

        s.f.runner.RunSeconds(0.3 + 0.15 + 0.1);   // delay and shrink, into the swell
        // The balance was already doubled when the video closed, but the number on screen changes
        // during the animation. At 0.3 + 0.15 + 0.1 = 0.55 s it must show the new sum while the
        // result step is still running.
        EXPECT_EQ(s.Text("Count"), std::to_string(2 * pay));
        EXPECT_EQ(s.f.gm->gameState, GameStateResult);
        // No continue press: the presentation ends the result step.
        ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStateWaiting; }, 3.0));
        s.f.Frame();
        // The lobby shows pay and bonus as one flight, so a pay of 30 reads "+60", and it clears
        // the pending change as it does so.
        EXPECT_EQ(s.Text("animationCoin"), "+" + std::to_string(2 * pay));
        EXPECT_EQ(s.f.save->coinChangeValue, 0);
    }
}

TEST(RewardsOverRounds, WithoutTheHouseVideoTheBonusOnlyTellsThePlayer) {
    RewardsOverRounds s(false);
    ASSERT_TRUE(s.WinRound(false));
    // The balance is read after the win, so it includes the pay, and any later difference could
    // only come from the bonus press.
    const int coins = s.f.save->coinCount;
    ASSERT_TRUE(s.Tap("rewardAdBtn"));
    s.f.runner.RunFrames(2);
    EXPECT_EQ(s.Text("alertContentObj"), "No video right now");
    EXPECT_EQ(s.f.save->coinCount, coins);
    EXPECT_NE(s.Shown("rewardAdBtn"), nullptr);
    // The refused bonus must not end the result step, unlike a watched one, which leaves it
    // without a continue press.
    EXPECT_FALSE(s.f.ui->hasContinue);
}

TEST(RewardsOverRounds, AVideoInTheRewardDialogStartsTheArenaRoundWithThreeLives) {
    RewardsOverRounds s;
    ASSERT_TRUE(s.EnterArena());
    ASSERT_TRUE(s.Tap("watchBtn"));
    EXPECT_EQ(s.f.gm->gameState, GameStateWaiting);   // nothing before the video's end
    ASSERT_TRUE(ui_test::WatchToTheEnd(*s.ads, s.f.runner, s.finger));
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStateReadying; }, 2.0));
    EXPECT_EQ(s.f.gm->gameMode, GameModeArena1);
    // The lives and the clock are in place while the round is still readying. The label is checked
    // separately once play has begun, to show that the bought lives reach the screen.
    EXPECT_EQ(s.f.gm->PlayerLeftLife(), 3);
    EXPECT_EQ(s.f.gm->leftTime, GameConfig::arenaTime);
    ASSERT_TRUE(s.RunUntil([&] { return s.f.gm->gameState == GameStatePlaying; }, 5.0));
    EXPECT_EQ(s.Text("lifeObj"), "life: 3");
}

}   // namespace
