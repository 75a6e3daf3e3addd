/*
 * Drives UIManager through round states and dialog calls, then checks which panels exist, whether
 * they are the same instances as before and whether they are visible. Each test builds its own
 * UIFixture and sends states through UpdateGameState, then reads the open panels by name or
 * position. NodeHandles taken earlier tell a kept panel from a fresh one with the same name, and
 * compare equal to nullptr once their node is gone. Settle runs before those null checks, while
 * visibility is mostly read straight after the call.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"

using ui_test::ShowCounter;
using ui_test::UIFixture;

namespace {
using Names = std::vector<std::string>;
}

TEST(UIManager, IsTheInstanceFromCreation) {
    UIFixture f;
    EXPECT_EQ(UIManager::Instance, f.ui);
    EXPECT_FALSE(f.ui->hasReady);
    EXPECT_FALSE(f.ui->hasContinue);
}

// All rows run on one fixture, so each starts with the panels the previous row left open, and
// reordering rows changes which transitions are covered. Both modes end in Waiting, which must
// clear the score panels of that mode.
TEST(UIManager, ARoundWalksThePanelsOfEachState) {
    struct Step {
        GameMode mode;
        GameState state;
        Names panels;
    };
    const Step steps[] = {
        {GameModeNormal, GameStateWaiting, {"WaitingUI"}},
        {GameModeNormal, GameStateReadying, {"ReadyingUI", "ScoreUI"}},
        {GameModeNormal, GameStatePlaying, {"ScoreUI"}},
        {GameModeNormal, GameStateVictory, {"ScoreUI", "VictoryUI"}},
        {GameModeNormal, GameStateResult, {"ScoreUI", "ResultUI"}},
        {GameModeNormal, GameStateWaiting, {"WaitingUI"}},
        {GameModeArena1, GameStateReadying, {"ReadyingUI", "ArenaScoreUI"}},
        {GameModeArena1, GameStatePlaying, {"ArenaScoreUI"}},
        {GameModeArena1, GameStateVictory, {"ArenaScoreUI", "VictoryUI"}},
        // The arena scoreboard gives way to the arena result and the normal score bar.
        {GameModeArena1, GameStateResult, {"ArenaResult", "ScoreUI"}},
        {GameModeArena1, GameStateWaiting, {"WaitingUI"}},
    };
    UIFixture f;
    // Baseline of top-level nodes before any panel opens. Readying expects two names and so
    // exactly two more roots, which exposes a panel dropped from the list but still in the world.
    size_t rootsBefore = f.tw.world.roots().size();
    for (const Step& s : steps) {
        // The mode has to be set before the state, since the same state gives different panels:
        // Playing opens ScoreUI in normal mode and ArenaScoreUI in the arena.
        f.gm->gameMode = s.mode;
        f.ui->UpdateGameState(s.state);
        f.Settle();
        EXPECT_EQ(f.PanelNames(), s.panels) << "state " << s.state << " mode " << s.mode;
        EXPECT_EQ(f.tw.world.roots().size(), rootsBefore + s.panels.size())
            << "panels left behind in state " << s.state;
    }
}

TEST(UIManager, KeptPanelsAreTheSameInstancesAndAreNotShownAnew) {
    UIFixture f;
    f.ui->UpdateGameState(GameStatePlaying);
    engine::NodeHandle score = f.PanelAt(0);
    f.ui->UpdateGameState(GameStateVictory);
    f.Settle();
    EXPECT_EQ(f.PanelAt(0), score.get());
    EXPECT_EQ(f.PanelAt(1)->name(), "VictoryUI");
    // Playing and Victory both list ScoreUI, so a count of 1 after two updates means the second
    // one left it alone.
    EXPECT_EQ(score->GetComponent<ShowCounter>()->shown, 1);

    f.ui->UpdateGameState(GameStateWaiting);
    engine::NodeHandle lobby = f.Lobby();
    f.ui->UpdateGameState(GameStateWaiting);
    f.Settle();
    // Waiting has no score panel, so the handle must have gone null, while the lobby survives
    // being asked for twice.
    EXPECT_EQ(score, nullptr);
    EXPECT_EQ(f.Lobby(), lobby.get());
    EXPECT_EQ(lobby->GetComponent<ShowCounter>()->shown, 1);
}

TEST(UIManager, AValueOutsideTheFiveStatesChangesNothing) {
    UIFixture f;
    f.ui->UpdateGameState(GameStateReadying);
    engine::NodeHandle first = f.PanelAt(0);
    // -1 and 5 are the neighbours of the range 0 to 4 and 42 lies well beyond it.
    for (int bad : {-1, 5, 42}) f.ui->UpdateGameState(static_cast<GameState>(bad));
    f.Settle();
    EXPECT_EQ(f.PanelNames(), (Names{"ReadyingUI", "ScoreUI"}));
    EXPECT_EQ(f.PanelAt(0), first.get());
}

TEST(UIManager, AfterDestroyingAllTheNextStateMakesEveryPanelAnew) {
    UIFixture f;
    f.ui->UpdateGameState(GameStateWaiting);
    f.ui->TogglePickCarView();
    f.ui->TogglePickCarView();
    f.ui->ShowArenaList();
    f.ui->ShowRewardView();
    // The two toggles above left the garage closed, so it is switched on by hand; otherwise the
    // inactive check below would pass without DebugDestoryAllUI doing anything.
    f.pickCar->SetActive(true);
    engine::NodeHandle oldLobby = f.Lobby();
    engine::NodeHandle list = f.ui->arenaListObjForTests(), reward = f.ui->arenaRewardObjForTests();

    f.ui->DebugDestoryAllUI();
    EXPECT_TRUE(f.ui->activeUIListForTests().empty());
    EXPECT_FALSE(f.pickCar->activeSelf());
    f.ui->UpdateGameState(GameStateWaiting);
    f.Settle();
    EXPECT_EQ(oldLobby, nullptr);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(reward, nullptr);
    ASSERT_EQ(f.PanelNames(), Names{"WaitingUI"});
    // ShowArenaList had hidden the old lobby, so this also shows that the hidden state does not
    // carry over to the new one.
    EXPECT_TRUE(f.Lobby()->activeSelf());
}

TEST(UIManager, OpeningAndClosingTheGarageTwiceLeavesTheLobbyAndSteeringVisible) {
    UIFixture f;
    f.ui->UpdateGameState(GameStateWaiting);
    // The second pass starts from whatever the first close left behind, which catches a toggle
    // that works only once.
    for (int i = 0; i < 2; ++i) {
        f.ui->TogglePickCarView();
        EXPECT_TRUE(f.pickCar->activeSelf());
        EXPECT_FALSE(f.Lobby()->activeSelf());
        EXPECT_FALSE(f.steer->activeSelf());
        f.ui->TogglePickCarView();
        EXPECT_FALSE(f.pickCar->activeSelf());
        EXPECT_TRUE(f.Lobby()->activeSelf());
        EXPECT_TRUE(f.steer->activeSelf());
    }
    // Without a lobby only the garage changes.
    f.ui->UpdateGameState(GameStatePlaying);
    f.ui->TogglePickCarView();
    EXPECT_TRUE(f.pickCar->activeSelf());
    EXPECT_TRUE(f.steer->activeSelf());
}

TEST(UIManager, TheArenaEntrySequenceHidesAndShowsTheLobbyAndItsDialogs) {
    UIFixture f;
    f.ui->ShowArenaList();   // no lobby yet: nothing
    f.ui->CloseArenaList();
    EXPECT_EQ(f.ui->arenaListObjForTests(), nullptr);

    f.ui->UpdateGameState(GameStateWaiting);
    f.ui->ShowArenaList();
    engine::NodeHandle list = f.ui->arenaListObjForTests();
    ASSERT_TRUE(list);
    // As a top-level node the dialog stays visible although the lobby is hidden.
    EXPECT_EQ(list->parent(), nullptr);
    EXPECT_FALSE(f.Lobby()->activeSelf());

    f.ui->ShowRewardView();
    engine::NodeHandle reward = f.ui->arenaRewardObjForTests();
    ASSERT_TRUE(reward);
    EXPECT_FALSE(list->activeSelf());
    f.ui->CloseRewardView(false);   // back to the arena dialog
    f.Settle();
    EXPECT_EQ(reward, nullptr);
    EXPECT_TRUE(list->activeSelf());

    f.ui->ShowRewardView();
    reward = f.ui->arenaRewardObjForTests();
    f.ui->CloseRewardView(true);   // the round starts: both dialogs go, the lobby stays hidden
    f.Settle();
    EXPECT_EQ(reward, nullptr);
    EXPECT_EQ(list, nullptr);
    EXPECT_FALSE(f.Lobby()->activeSelf());
    f.ui->CloseRewardView(true);   // closing what is gone does nothing
    f.ui->CloseArenaList();        // the lobby is shown again
    EXPECT_TRUE(f.Lobby()->activeSelf());
}

TEST(UIManager, TheReviveCountdownIsAFreeTopLevelPanel) {
    UIFixture f;
    size_t roots = f.tw.world.roots().size();
    f.ui->ShowReviveTime();
    EXPECT_EQ(f.tw.world.roots().size(), roots + 1);
    // Reads the newest root as the last one, so it relies on new nodes being appended.
    EXPECT_EQ(f.tw.world.roots().back()->name(), "ReviveTime");
    EXPECT_TRUE(f.ui->activeUIListForTests().empty());
}
