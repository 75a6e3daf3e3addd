/*
 * Exercises what appears over the lobby or follows from it: alerts, marks, loading, the arena
 * entry dialogs, the revive countdown and the settings panel. Controls are pressed by node name,
 * and UIManager is called directly for overlays that no press opens here. The outcome is read from
 * nodes, GameManager and SaveManager. After a press that closes a dialog, a frame runs before the
 * test looks for its absence.
 */
#include "ScreenFixture.h"

#include "data/SaveManager.h"
#include "engine/core/PreferenceStore.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "ui/HUDUI.h"
#include "ui/UIManager.h"

namespace {

class OverlaysTest : public ScreenFixture {
protected:
    void OpenLobby() {
        ui->UpdateGameState(GameStateWaiting);
        tw.Frames(1);
    }
    engine::Node* Hud() const { return ui->hud.get(); }
    std::string AlertText() const { return TextAt("hud", "alertContentObj"); }
};

TEST_F(OverlaysTest, QueuedAlertsAreShownOneOkAtATimeEachWithThePop) {
    OpenLobby();
    ui->ShowAlert("one");
    ui->ShowAlert("two");
    ui->ShowAlert("three");
    tw.Frames(1);
    engine::Node* box = Under("hud", "alertObj");
    // The pop must restart for each text: 0.1 s in, the box is larger than full size, and 0.5 s in
    // it is back at exactly 1. The OK press that ends one pass brings up the text for the next,
    // and the last one leaves the hud off.
    for (const char* text : {"one", "two", "three"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Hud()->activeSelf());
        EXPECT_EQ(AlertText(), text);
        tw.Seconds(0.1);
        EXPECT_GT(box->localScale().x, 1.f);   // popping
        tw.Seconds(0.4);
        EXPECT_FLOAT_EQ(box->localScale().x, 1.f);
        Tap("AlertOKAction");
    }
    EXPECT_FALSE(Hud()->activeSelf());
}

TEST_F(OverlaysTest, MarksSwallowTouchesUntilTheyHideThemselves) {
    OpenLobby();
    ui->ShowHud(HUDCategorySuccess);
    tw.Frames(1);
    EXPECT_TRUE(Under("hud", "successObj")->activeSelf());
    finger.Tap("playBtn");
    EXPECT_FALSE(ui->hasReady);
    // This takes the clock just past the mark's 1.2 s. The same press that was swallowed before
    // must now ask for a round.
    tw.Seconds(1.25);
    EXPECT_FALSE(Hud()->activeSelf());
    Tap("playBtn");
    EXPECT_TRUE(ui->hasReady);
}

TEST_F(OverlaysTest, AlertOverLoadingReplacesItAndLoadingOverAnAlertOnlyQueues) {
    OpenLobby();
    ui->ToggleLoading(true);
    ui->ShowAlert("Level up!");
    tw.Frames(1);
    EXPECT_FALSE(Under("hud", "waitingObj")->activeSelf());
    EXPECT_EQ(AlertText(), "Level up!");
    ui->ToggleLoading(true);
    auto* hud = Hud()->GetComponent<HUDUI>();
    // The count covers waiting texts and not the one on display, so "Level up!" is left out and
    // only the empty text is counted. That is why two presses are needed before the hud closes.
    EXPECT_EQ(hud->queuedAlertsForTests(), 1u);
    Tap("AlertOKAction");   // the queued empty text
    EXPECT_EQ(AlertText(), "");
    Tap("AlertOKAction");
    EXPECT_FALSE(Hud()->activeSelf());
}

TEST_F(OverlaysTest, ArenaEntryChainForwardStartsAnArenaRound) {
    OpenLobby();
    Tap("ArenaPlayAction");
    EXPECT_FALSE(Top("WaitingUI")->activeSelf());
    Tap("ArenaTimeLimitAction");
    // The mode is already set when the time limit is chosen, while the reward dialog is still open
    // and before the round is asked for. The list is only hidden at this point, so that the player
    // can come back to it.
    EXPECT_EQ(game->gameMode, GameModeArena1);
    EXPECT_FALSE(Top("ArenaList")->activeSelf());
    Tap("NoAction");
    tw.Frames(1);
    EXPECT_EQ(Top("ArenaList"), nullptr);
    EXPECT_EQ(Top("RewardAD"), nullptr);
    // Going on without a video closes both dialogs, loads the arena clock and asks for the round,
    // leaving the arena mode as chosen.
    EXPECT_EQ(game->leftTime, GameConfig::arenaTime);
    EXPECT_TRUE(ui->hasReady);
    EXPECT_EQ(game->gameMode, GameModeArena1);
}

TEST_F(OverlaysTest, ArenaEntryChainBackReturnsToANormalLobby) {
    OpenLobby();
    Tap("ArenaPlayAction");
    Tap("ArenaTimeLimitAction");
    EXPECT_EQ(Shown("watchBtn") != nullptr, true);
    Tap("watchBtn");   // no ad service, no video: the player is told, and the dialog stays
    EXPECT_EQ(AlertText(), "No video right now");
    Tap("AlertOKAction");
    EXPECT_FALSE(ui->hasReady);
    EXPECT_NE(Top("RewardAD"), nullptr);
    Tap("CloseAction");
    tw.Frames(1);
    EXPECT_EQ(Top("RewardAD"), nullptr);
    EXPECT_TRUE(Top("ArenaList")->activeSelf());
    Tap("ArenaCloseAction");
    tw.Frames(1);
    EXPECT_EQ(Top("ArenaList"), nullptr);
    EXPECT_TRUE(Top("WaitingUI")->activeSelf());
    EXPECT_FALSE(ui->hasReady);
    Tap("playBtn");
    // The abandoned chain had already switched to arena mode, which must not leak into this round.
    // Checking after the play press accepts a reset made either on closing the list or by the
    // press itself.
    EXPECT_EQ(game->gameMode, GameModeNormal);
    EXPECT_TRUE(ui->hasReady);
}

TEST_F(OverlaysTest, ReviveCountdownReadsThreeTwoOneAndCloses) {
    ui->ShowReviveTime();
    EXPECT_EQ(TextAt("ReviveTime", "timeObj"), "3");
    // The extra 0.02 s puts each reading just behind a whole second: "2" at 1.02 s and "1" at 2.02
    // s. The panel is still there at 2.92 s and gone by 3.12 s.
    tw.Seconds(1.02);
    EXPECT_EQ(TextAt("ReviveTime", "timeObj"), "2");
    tw.Seconds(1.0);
    EXPECT_EQ(TextAt("ReviveTime", "timeObj"), "1");
    tw.Seconds(0.9);
    EXPECT_NE(Top("ReviveTime"), nullptr);
    tw.Seconds(0.2);
    EXPECT_EQ(Top("ReviveTime"), nullptr);
}

TEST_F(OverlaysTest, ShakeToggledTwiceReturnsAndSurvivesARestart) {
    OpenLobby();
    Tap("setBtn");
    auto* image = Under("SettingUI", "shakeNode")->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite->path, "UI/Setting/shake_on");
    Tap("ChangeShakeAction");
    // The stored flag is inverted, so true goes with the shake_off picture. The same Image is read
    // after each press because the control swaps its sprite in place.
    EXPECT_TRUE(save->disableShake);
    EXPECT_EQ(image->sprite->path, "UI/Setting/shake_off");
    Tap("ChangeShakeAction");
    EXPECT_FALSE(save->disableShake);
    EXPECT_EQ(image->sprite->path, "UI/Setting/shake_on");
    // A third press leaves the flag at true. Ending on false would prove little after the restart,
    // since a fresh save also starts with shaking enabled.
    Tap("ChangeShakeAction");

    // A press on the panel beside its card closes it.
    finger.Tap(glm::vec2(40.f, 1240.f));
    tw.Frames(1);
    EXPECT_EQ(Top("SettingUI"), nullptr);
    Tap("setBtn");
    Tap("Close");   // the corner mark is no control: its press closes the panel too
    tw.Frames(1);
    EXPECT_EQ(Top("SettingUI"), nullptr);

    // Closing the shared store and opening it again on the same directory makes the new
    // SaveManager read what was written there. The reopening has to come before the component is
    // added.
    engine::PreferenceStore::CloseShared();
    engine::PreferenceStore::OpenShared(tw.dataDir);
    engine::Node* again = world.CreateNode("Restarted");
    auto* restarted = again->AddComponent<SaveManager>();
    EXPECT_TRUE(restarted->disableShake);
}

TEST_F(OverlaysTest, SoundAndMusicSwitchesAreStoredUnderTheirKeysAndSurviveARestart) {
    OpenLobby();
    Tap("setBtn");
    struct Case {
        const char* action;
        const char* toggle;
        const char* key;
        // A pointer to member lets one loop body test both switches, with save->*c.field reading
        // whichever flag the case names.
        bool SaveManager::*field;
    };
    for (const Case c : {Case{"ChangeSoundAction", "soundNode", "soundOff", &SaveManager::soundOff},
                         Case{"ChangeMusicAction", "musicNode", "musicOff", &SaveManager::musicOff}}) {
        auto* image = Under("SettingUI", c.toggle)->GetComponent<engine::Image>();
        EXPECT_FALSE(save->*c.field) << c.key;
        EXPECT_EQ(image->sprite->path, "UI/Setting/shake_on") << c.toggle;
        Tap(c.action);
        EXPECT_TRUE(save->*c.field) << c.key;
        // The default of -1 tells a missing key from a stored 0, which is what the second music
        // press must write.
        EXPECT_EQ(engine::PreferenceStore::Shared().GetInt(c.key, -1), 1) << c.key;
        EXPECT_EQ(image->sprite->path, "UI/Setting/shake_off") << c.toggle;
    }
    EXPECT_FALSE(save->disableShake) << "each control flips its own switch";
    Tap("ChangeMusicAction");
    EXPECT_EQ(engine::PreferenceStore::Shared().GetInt("musicOff", -1), 0);

    engine::PreferenceStore::CloseShared();
    engine::PreferenceStore::OpenShared(tw.dataDir);
    auto* restarted = world.CreateNode("Restarted")->AddComponent<SaveManager>();
    // Sound was pressed once and music twice, so the restored values differ and a mix-up of the
    // two keys would show.
    EXPECT_TRUE(restarted->soundOff);
    EXPECT_FALSE(restarted->musicOff);
}

}   // namespace
