/*
 * Checks what follows a round: the victory banner, the victory camera's effect, the normal result
 * and the arena report. The round's data, such as pay, mode and cars, is put in place before the
 * switch to GameStateResult, because that switch brings up the screen and the mode decides which
 * one. Texts and flags are then read from the nodes, and the controls are pressed as a player
 * would.
 */
#include "ScreenFixture.h"

#include <set>

#include "data/SaveManager.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/render/ParticleEmitter.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"
#include "ui/VicotryCamera.h"
#include "ui/VictoryUI.h"

namespace {

using ResultsTest = ScreenFixture;

TEST_F(ResultsTest, VictoryBannerShowsOneOfTheFourLines) {
    std::set<std::string> seen;
    // The banner picks its line anew for each victory. With four equally likely lines, 24 equal
    // picks have a chance of (1/4)^23, so expecting more than one line does not make the test
    // flaky.
    for (int i = 0; i < 24; ++i) {
        ui->UpdateGameState(GameStateVictory);
        seen.insert(TextAt("VictoryUI", "victoryTipNode"));
        ui->UpdateGameState(GameStatePlaying);
        tw.Frames(1);
    }
    const std::set<std::string> lines(std::begin(VictoryUI::kLines), std::end(VictoryUI::kLines));
    for (const auto& line : seen) EXPECT_TRUE(lines.count(line)) << line;
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ResultsTest, VictoryCameraPlaysItsEffectEachTimeItIsSwitchedOn) {
    engine::Node* cam = world.CreateNode("victoryCm");
    cam->SetActive(false);
    engine::Node* confetti = cam->CreateChild("Confetti");
    auto* effect = confetti->AddComponent<engine::ParticleEmitter>(engine::ParticleKind::Confetti);
    // With self-starting turned off and the camera node inactive, only VicotryCamera can start the
    // effect. The check before the loop confirms that it is idle.
    effect->playOnAwake = false;
    cam->AddComponent<VicotryCamera>()->victoryEF = confetti;
    tw.Frames(1);
    EXPECT_FALSE(effect->isPlaying());
    for (int showing = 0; showing < 2; ++showing) {
        cam->SetActive(true);
        tw.Frames(1);
        EXPECT_TRUE(effect->isPlaying()) << showing;
        cam->SetActive(false);
        // Without this stop the effect could still be running from the first showing, and the
        // second check would pass even if the camera no longer started it.
        effect->Stop(true);
    }
}

TEST_F(ResultsTest, WinnerSeesPlaceOneAndThePayAndContinuesAtOnceAndABonusWithoutVideoGivesNothing) {
    save->SaveCoinCount(70);
    save->coinChangeValue = 45;
    game->roundPay = 45;
    ui->UpdateGameState(GameStateResult);
    tw.Frames(1);
    EXPECT_EQ(TextAt("ResultUI", "rankText"), "1");
    EXPECT_EQ(TextAt("ResultUI", "killText"), "0");
    EXPECT_EQ(TextAt("ResultUI", "Count"), "45");
    EXPECT_NE(Top("ScoreUI"), nullptr);   // the score bar stands beside the result

    Tap("rewardAdBtn");   // no ad service, so no video
    EXPECT_EQ(TextAt("hud", "alertContentObj"), "No video right now");
    // A refused bonus must leave both the balance and the pending change alone. The control also
    // stays, so the player can try again, and the result screen does not end.
    EXPECT_EQ(save->coinCount, 70);
    EXPECT_EQ(save->coinChangeValue, 45);
    EXPECT_NE(Shown("rewardAdBtn"), nullptr);
    EXPECT_FALSE(ui->hasContinue);
    EXPECT_NE(Top("ResultUI"), nullptr);
    Tap("AlertOKAction");

    Tap("continueBtn");
    EXPECT_TRUE(ui->hasContinue);
}

TEST_F(ResultsTest, ArenaReportListsEveryCarByKillsAfterOneSecond) {
    game->gameMode = GameModeArena1;
    game->leftTime = 0;
    // Bo and Me tie on two kills, and Me is expected above Bo although Bo was added first, so the
    // order of adding does not settle a tie.
    AddCar("Bo", 2, 8);
    AddCar("Me", 2, 4, true);
    AddCar("Cy", 5, 9);
    ui->UpdateGameState(GameStateResult);
    tw.Frames(1);
    engine::Node* panel = Under("ArenaResult", "pannelObj");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(TextAt("ScoreUI", "timeObject"), "Time up");
    EXPECT_TRUE(Under("ScoreUI", "lifeGameBoxObject")->activeSelf());
    EXPECT_EQ(Report()[0]->Name, "Cy");   // the round's list itself is sorted

    // The panel appears one second after the result begins, and the extra 0.05 s leaves room for
    // whole frames.
    tw.Seconds(1.05);
    EXPECT_TRUE(panel->activeSelf());
    struct Row {
        const char* item;
        const char* name;
        const char* kills;
        bool player;
    };
    for (const Row& r :
         {Row{"Item0", "Cy", "5", false}, Row{"Item1", "Me", "2", true}, Row{"Item2", "Bo", "2", false}}) {
        SCOPED_TRACE(r.item);
        engine::Node* item = Under("ArenaResult", r.item);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->activeSelf());
        EXPECT_EQ(item->Find("Name")->GetComponent<engine::Text>()->text, r.name);
        EXPECT_EQ(item->Find("Killed")->GetComponent<engine::Text>()->text, r.kills);
        // The character at index 4 of "Item0" is its digit, so Item0 must show rank 1 and Item2
        // rank 3. This works for single-digit items only.
        EXPECT_EQ(item->Find("Rank")->GetComponent<engine::Text>()->text,
                  std::string(1, char('1' + (r.item[4] - '0'))));
        EXPECT_EQ(item->Find("Bg")->activeSelf(), r.player);
        // The player's own row is told apart by its background and by yellow text, 255, 230, 4
        // scaled to the 0 to 1 range. The other rows stay white.
        const glm::vec4 want = r.player ? glm::vec4(1.f, 230 / 255.f, 4 / 255.f, 1.f) : glm::vec4(1.f);
        for (const char* part : {"Name", "Rank", "Killed"})
            EXPECT_NEAR(glm::distance(item->Find(part)->GetComponent<engine::Text>()->color, want), 0.f, 1e-4f) << part;
        auto* flag = item->Find("Country")->GetComponent<engine::Image>();
        ASSERT_TRUE(flag->sprite);
        EXPECT_EQ(flag->sprite->path, "UI/Guoqi/86");
    }

    Tap("continueBtn");
    EXPECT_TRUE(ui->hasContinue);
}

}   // namespace
