/*
 * Checks what the round's panels show: countdown, score bar and arena board. A test sets the game
 * mode, time left and score records by hand, calls UpdateGameState to bring up the matching panel,
 * lets frames or seconds pass, then reads texts, scales and colours from nodes found by name. The
 * fixture's round manager is disabled, so the test itself has to move the round on. One test needs
 * no panel and checks the kill ordering directly.
 */
#include "ScreenFixture.h"

#include <algorithm>

#include "engine/gui/Image.h"
#include "engine/gui/Outline.h"
#include "engine/gui/Text.h"
#include "game/GameManager.h"
#include "ui/CompareByKilled.h"
#include "ui/UIManager.h"

namespace {

using RoundPanelsTest = ScreenFixture;

TEST_F(RoundPanelsTest, CountdownShowsReadyThenBurstsToGo) {
    ui->UpdateGameState(GameStateReadying);
    engine::Node* word = Under("ReadyingUI", "textObj");
    auto* text = word->GetComponent<engine::Text>();
    auto* outline = word->GetComponent<engine::Outline>();
    EXPECT_EQ(text->text, "READY?");

    // The steps add up and bracket each change: still READY? at 1.95 s, bursting at 2.05 s, GO! at
    // 2.15 s, settled at 2.65 s. Changing one step shifts every later check.
    tw.Seconds(1.95);
    EXPECT_EQ(text->text, "READY?");
    EXPECT_TRUE(outline->enabled());
    tw.Seconds(0.1);   // bursting: outline off, fading out, growing
    EXPECT_EQ(text->text, "READY?");
    EXPECT_FALSE(outline->enabled());
    EXPECT_GT(word->localScale().x, 1.f);
    EXPECT_LT(text->alpha(), 1.f);
    tw.Seconds(0.1);
    EXPECT_EQ(text->text, "GO!");
    EXPECT_TRUE(outline->enabled());
    tw.Seconds(0.5);
    EXPECT_FLOAT_EQ(word->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(text->alpha(), 1.f);
}

// The bar is the normal round's panel, and stands beside both result screens.
TEST_F(RoundPanelsTest, ScoreBarShowsLivesAndTimeOnlyInTheArena) {
    // boxes is the expected visibility of both the life box and the time string; time is the
    // expected text, which is checked even where the boxes are hidden.
    struct Case {
        GameMode mode;
        GameState state;
        int leftTime;
        bool boxes;
        const char* time;
    };
    for (const Case& c : {Case{GameModeNormal, GameStatePlaying, 0, false, "Time up"},
                          Case{GameModeNormal, GameStateResult, 0, false, "Time up"},
                          Case{GameModeArena1, GameStateResult, 12, true, "12"},
                          Case{GameModeArena1, GameStateResult, 0, true, "Time up"}}) {
        SCOPED_TRACE(c.time);
        game->gameMode = c.mode;
        game->leftTime = c.leftTime;
        ui->UpdateGameState(c.state);
        tw.Frames(1);
        EXPECT_EQ(Under("ScoreUI", "lifeGameBoxObject")->activeSelf(), c.boxes);
        EXPECT_EQ(Under("ScoreUI", "timeStringObject")->activeSelf(), c.boxes);
        EXPECT_EQ(TextAt("ScoreUI", "scoreNode"), "kill: 0");
        EXPECT_EQ(TextAt("ScoreUI", "lifeNode"), "life: 0");   // no player car in this scene
        EXPECT_EQ(TextAt("ScoreUI", "timeObject"), c.time);
        // Under reads the first top-level node of a given name, so a bar left from one case could
        // be read in place of the next one. Going back to the lobby state and running a frame lets
        // it go first.
        ui->UpdateGameState(GameStateWaiting);
        tw.Frames(1);
    }
}

TEST_F(RoundPanelsTest, TimePulsesOnceForEachOfTheLastFiveSeconds) {
    game->gameMode = GameModeArena1;
    // One above the pulsing range, so the scale is known to rest at 1 before the change to 5
    // starts the first pulse.
    game->leftTime = 6;
    ui->UpdateGameState(GameStateResult);   // the arena's score bar
    tw.Frames(2);
    engine::Node* time = Under("ScoreUI", "timeObject");
    EXPECT_FLOAT_EQ(time->localScale().x, 1.f);

    game->leftTime = 5;
    tw.Seconds(0.1);
    EXPECT_NEAR(time->localScale().x, 1.5f, 0.05f);
    tw.Seconds(1.0);
    EXPECT_FLOAT_EQ(time->localScale().x, 1.f);
    tw.Seconds(0.5);   // same value: no second pulse
    EXPECT_FLOAT_EQ(time->localScale().x, 1.f);
    game->leftTime = 4;
    tw.Seconds(0.1);
    EXPECT_GT(time->localScale().x, 1.3f);
}

TEST_F(RoundPanelsTest, KillOrderingPutsMoreKillsThenTheEarlierCountFirst) {
    // Late and Early tie on 3 kills, so only seconds 20 and 10 decide between them. Most has the
    // latest second, 30, and must still come first. The cars are added in exactly the reverse of
    // the expected order, so an unsorted list fails.
    auto late = AddCar("Late", 3, 20);
    auto early = AddCar("Early", 3, 10);
    auto most = AddCar("Most", 4, 30);
    // This is a copy of the list but not of the records: sorting leaves the manager's order alone,
    // and the pointers can still be compared with the ones AddCar returned.
    std::vector<std::shared_ptr<CarInfoItem>> list = Report();
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareByKilled(a, b); });
    EXPECT_EQ(list[0], most);
    EXPECT_EQ(list[1], early);
    EXPECT_EQ(list[2], late);
    // std::sort needs a strict ordering, in which no element comes before itself; otherwise its
    // behaviour is undefined.
    EXPECT_FALSE(CompareByKilled(*early, *early));
}

// Helpers for reading the arena board, whose rows each hold a Name and a Kill text.
// Name("top2Obj") reads the path top2Obj/Name. The tests add their cars before calling Show.
class ArenaScoreTest : public ScreenFixture {
protected:
    void Show() {
        game->gameMode = GameModeArena1;
        ui->UpdateGameState(GameStatePlaying);
        tw.Frames(1);
    }
    std::string Name(const char* row) const { return TextAt("ArenaScoreUI", std::string(row) + "/Name"); }
    std::string Kill(const char* row) const { return TextAt("ArenaScoreUI", std::string(row) + "/Kill"); }
    void ExpectPlayerRow(const char* row, bool player) const {
        SCOPED_TRACE(row);
        auto* bg = Under("ArenaScoreUI", row)->GetComponent<engine::Image>();
        // An ASSERT leaves only this helper, not the calling test; it is here to keep the next
        // line from using an empty sprite.
        ASSERT_TRUE(bg->sprite);
        EXPECT_EQ(bg->sprite->path, player ? "UI/Common/round_bg2" : "UI/Common/round_bg1");
        const glm::vec4 want = player ? glm::vec4(169 / 255.f, 38 / 255.f, 38 / 255.f, 1.f) : glm::vec4(1.f);
        for (const char* part : {"/Name", "/Kill"}) {
            // The distance covers all four channels at once, and the small tolerance absorbs
            // rounding in values such as 169/255.
            glm::vec4 got = TextNode("ArenaScoreUI", std::string(row) + part)->color;
            EXPECT_NEAR(glm::distance(got, want), 0.f, 1e-4f) << part;
        }
    }
};

TEST_F(ArenaScoreTest, TimeAndLivesTexts) {
    game->leftTime = 60;
    Show();
    EXPECT_EQ(TextAt("ArenaScoreUI", "timeObj"), "Time: 60");
    EXPECT_EQ(TextAt("ArenaScoreUI", "lifeObj"), "life: 0");
    game->leftTime = 0;
    // No second UpdateGameState is needed: the open board picks up the new time within a frame.
    tw.Frames(1);
    EXPECT_EQ(TextAt("ArenaScoreUI", "timeObj"), "Time up");
}

TEST_F(ArenaScoreTest, PlayerSecondTakesTheSecondRowAndHidesTheOwnRow) {
    AddCar("Bo", 2, 5);
    AddCar("Me", 1, 6, true);
    // Cy and Di tie on 0 kills; Cy's second 0 beats Di's 1 and takes the third row.
    AddCar("Cy", 0, 0);
    AddCar("Di", 0, 1);
    Show();
    EXPECT_EQ(Name("top1Obj"), "1.Bo");
    EXPECT_EQ(Name("top2Obj"), "2.Me");
    EXPECT_EQ(Kill("top2Obj"), "1");
    EXPECT_EQ(Name("top3Obj"), "3.Cy");
    ExpectPlayerRow("top1Obj", false);
    ExpectPlayerRow("top2Obj", true);
    ExpectPlayerRow("top3Obj", false);
    EXPECT_FALSE(Under("ArenaScoreUI", "topSelfObj")->activeSelf());
}

TEST_F(ArenaScoreTest, PlayerFifthGetsTheOwnRowBelowTheLeaders) {
    // The expected ranking is Al (3 kills at second 2), Bo (3 at 5), Cy (2), Ed (1), Me (0 at 1),
    // Fe (0 at 2), which makes the player fifth.
    AddCar("Ed", 1, 9);
    AddCar("Bo", 3, 5);
    AddCar("Me", 0, 1, true);
    AddCar("Al", 3, 2);
    AddCar("Cy", 2, 4);
    AddCar("Fe", 0, 2);
    Show();
    EXPECT_EQ(Name("top1Obj"), "1.Al");   // reached 3 kills before Bo
    EXPECT_EQ(Name("top2Obj"), "2.Bo");
    EXPECT_EQ(Name("top3Obj"), "3.Cy");
    for (const char* row : {"top1Obj", "top2Obj", "top3Obj"}) ExpectPlayerRow(row, false);
    EXPECT_TRUE(Under("ArenaScoreUI", "topSelfObj")->activeSelf());
    EXPECT_EQ(Name("topSelfObj"), "5.Me");
    EXPECT_EQ(Kill("topSelfObj"), "0");
    ExpectPlayerRow("topSelfObj", true);
    EXPECT_EQ(Report()[0]->Name, "Ed");   // the round's own list keeps its order

    // The player climbs: the own row goes and a top row becomes the player's.
    Report()[2]->SetKilled(5);
    // Record 2 is the player, the third car added; 5 kills now beat Al's 3.
    tw.Frames(1);
    EXPECT_EQ(Name("top1Obj"), "1.Me");
    ExpectPlayerRow("top1Obj", true);
    EXPECT_FALSE(Under("ArenaScoreUI", "topSelfObj")->activeSelf());
}

TEST_F(ArenaScoreTest, MissingRanksReadAsDashesWithTwoCars) {
    AddCar("Me", 1, 1, true);
    AddCar("Bo", 0, 1);
    Show();
    EXPECT_EQ(Name("top3Obj"), "3.-");
    EXPECT_EQ(Kill("top3Obj"), "0");
    ExpectPlayerRow("top1Obj", true);
    ExpectPlayerRow("top3Obj", false);
}

}   // namespace
