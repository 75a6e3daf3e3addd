// What a round pays, by mode and outcome, and when the pay reaches the save.
#include <gtest/gtest.h>

#include "data/SaveManager.h"
#include "engine/core/PreferenceStore.h"
#include "game/CarsController.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/RoundPay.h"
#include "ui/UIManager.h"

namespace {

// Checks the pay first as a plain calculation over single outcomes, then by comparing wins with
// lesser results, and last in a played round. That round is won through DebugVictory, and its pay
// must be in the save and in the store as soon as the result shows.
TEST(RoundPay, EachOutcomePaysItsShare) {
    struct Case {
        const char* what;
        RoundOutcome outcome;
        int pay;
    };
    // Each sum starts with the base of 25, and a win adds 100. Normal rounds add 20 a kill and 10
    // for each car outlasted: fifth of 12 gives 7 * 10 = 70. Arena rounds add 15 a kill and 50 for
    // surviving, with nothing for the place. Negative kills or places count as zero.
    const Case cases[] = {
        // mode, entrants, rank, kills, won, survived
        {"normal win, 2 kills of 9", {GameModeNormal, 9, 1, 2, true, true}, 25 + 100 + 40 + 80},
        {"normal win, no kills", {GameModeNormal, 9, 1, 0, true, true}, 25 + 100 + 80},
        {"normal second, 1 kill", {GameModeNormal, 7, 2, 1, false, false}, 25 + 20 + 50},
        {"normal middle, 3 kills", {GameModeNormal, 12, 5, 3, false, false}, 25 + 60 + 70},
        {"normal last place", {GameModeNormal, 8, 8, 0, false, false}, 25},
        {"normal first out of two", {GameModeNormal, 2, 2, 0, false, false}, 25},
        {"arena survived, 4 kills", {GameModeArena1, 11, 4, 4, false, true}, 25 + 60 + 50},
        {"arena knocked out, 2 kills", {GameModeArena1, 11, 6, 2, false, false}, 25 + 30},
        {"arena knocked out, no kills", {GameModeArena1, 8, 6, 0, false, false}, 25},
        {"arena win", {GameModeArena1, 6, 1, 5, true, true}, 25 + 100 + 75 + 50},
        {"nonsense counts pay the base", {GameModeNormal, 0, 3, -2, false, false}, 25},
    };
    for (const Case& c : cases) EXPECT_EQ(round_pay::Pay(c.outcome), c.pay) << c.what;
}

TEST(RoundPay, AWinPaysMoreThanAnyPlaceWithTheSameKills) {
    for (int kills = 0; kills < 9; ++kills) {
        const int win = round_pay::Pay({GameModeNormal, 10, 1, kills, true, true});
        // A car with some kills has outlasted at least that many others, so with 3 kills among 10
        // its worst place is 7.
        for (int rank = 2; rank <= 10 - kills; ++rank)
            EXPECT_GT(win, round_pay::Pay({GameModeNormal, 10, rank, kills, false, false})) << rank << " " << kills;
        // Both outcomes survive with equal kills, so the win alone makes the difference.
        EXPECT_GT(round_pay::Pay({GameModeArena1, 10, 1, kills, true, true}),
                  round_pay::Pay({GameModeArena1, 10, 3, kills, false, true}));
    }
}

TEST(RoundPay, IsSavedAsTheResultShowsAndLeftForTheLobbyToAnimate) {
    game_test::GameFixture f;
    f.save->SaveCoinCount(40);
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    f.gm->DebugVictory();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));

    const int pay = round_pay::Pay(f.gm->GetRoundOutcome());
    EXPECT_GT(pay, round_pay::kWin);
    EXPECT_EQ(f.gm->roundPay, pay);
    EXPECT_EQ(f.save->coinCount, 40 + pay);
    EXPECT_EQ(f.save->coinChangeValue, pay);
    // In the store already, before anyone presses continue.
    EXPECT_EQ(engine::PreferenceStore::Shared().GetInt("coinCount", -1), 40 + pay);
    EXPECT_FALSE(f.ui->hasContinue);
}

}   // namespace
