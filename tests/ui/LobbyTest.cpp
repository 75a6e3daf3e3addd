/*
 * Checks the lobby screen through its nodes: the play control, level badge, coin counter, name
 * field and settings control. A test that needs saved values puts them in place before OpenLobby,
 * because the screen consumes the pending coin change as it opens. Later changes to the save are
 * followed by at least one frame before the nodes are read again.
 */
#include "ScreenFixture.h"

#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace {

class LobbyTest : public ScreenFixture {
protected:
    void OpenLobby() {
        ui->UpdateGameState(GameStateWaiting);
        tw.Frames(1);
    }
    engine::Node* Lobby() const { return Top("WaitingUI"); }
    std::string Coins() const { return TextAt("WaitingUI", "coinObj"); }
};

TEST_F(LobbyTest, PlayControlAsksForOneNormalRound) {
    // Arena mode is set beforehand so that the check for GameModeNormal proves that the press
    // writes the mode. The second press must add neither another lobby nor another effect.
    game->gameMode = GameModeArena1;
    OpenLobby();
    Tap("playBtn");
    Tap("playBtn");
    EXPECT_TRUE(ui->hasReady);
    EXPECT_EQ(game->gameMode, GameModeNormal);
    EXPECT_EQ(CountTop("WaitingUI"), 1);
}

TEST_F(LobbyTest, ArenaAndGarageControlsAreVisibleAndTheArenaAreaIsHidden) {
    OpenLobby();
    for (const char* name :
         {"playBtn", "ArenaPlayAction", "PickCar", "setBtn", "skinLeftBtn", "skinRightBtn", "nameInput"})
        EXPECT_NE(Shown(name), nullptr) << name;
    EXPECT_FALSE(Under("WaitingUI", "arenaObj")->activeSelf());
    EXPECT_FALSE(Under("WaitingUI", "animationCoinBox")->activeSelf());
}

TEST_F(LobbyTest, LevelIsRedrawnTheFrameAfterItChangesAndKeptForALevelWithoutRecord) {
    OpenLobby();
    auto first = CarLevelItem::GetCarLevel(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(TextAt("WaitingUI", "levelText"), first->grade);

    // A level of the next grade: new name, colour and badge one frame later.
    int next = 1;
    while (CarLevelItem::GetCarLevel(next + 1) && CarLevelItem::GetCarLevel(next)->icon == first->icon) ++next;
    // The loop ends on the first level whose icon differs from that of level 1, or on the last
    // level if they all share it. The assertion below catches that second case, in which the badge
    // check would prove nothing.
    auto level = CarLevelItem::GetCarLevel(next);
    ASSERT_NE(level->icon, first->icon);
    save->SavePlayerLevel(next);
    tw.Frames(1);
    engine::Text* text = TextNode("WaitingUI", "levelText");
    EXPECT_EQ(text->text, level->grade);
    int r = 0, g = 0, b = 0;
    // The level's colour is stored as text with three channels from 0 to 255, while the text node
    // uses 0 to 1, so 255 has to arrive as 1.0. A result other than 3 means that the string did
    // not parse and r, g and b cannot be compared.
    ASSERT_EQ(std::sscanf(level->font.c_str(), "%d,%d,%d", &r, &g, &b), 3);
    EXPECT_NEAR(text->color.r, r / 255.f, 1e-4f);
    EXPECT_NEAR(text->color.g, g / 255.f, 1e-4f);
    EXPECT_NEAR(text->color.b, b / 255.f, 1e-4f);
    auto* badge = Under("WaitingUI", "levelImage")->GetComponent<engine::Image>();
    ASSERT_TRUE(badge->sprite);
    EXPECT_EQ(badge->sprite->path, "UI/Wating/ranklevel_" + std::to_string(level->icon));

    // This relies on 999 having no record. The screen must then keep the last grade and badge
    // instead of blanking them or following a null level.
    save->SavePlayerLevel(999);
    tw.Frames(1);
    EXPECT_EQ(text->text, level->grade);
    EXPECT_EQ(badge->sprite->path, "UI/Wating/ranklevel_" + std::to_string(level->icon));
}

TEST_F(LobbyTest, PlainBalanceWithoutAPendingChange) {
    save->SaveCoinCount(321);
    OpenLobby();
    EXPECT_EQ(Coins(), "321");
    EXPECT_FALSE(Under("WaitingUI", "animationCoinBox")->activeSelf());
}

TEST_F(LobbyTest, PendingCoinChangeFliesInAndCountsUpOnce) {
    save->SaveCoinCount(500);
    save->coinChangeValue = 40;
    OpenLobby();
    // The saved balance already contains the change, so the counter starts at 500 - 40 = 460 and
    // climbs to the real value. The pending amount is zeroed on opening, which keeps a later
    // showing from playing it again.
    EXPECT_EQ(Coins(), "460");
    EXPECT_EQ(TextAt("WaitingUI", "animationCoin"), "+40");
    EXPECT_EQ(save->coinChangeValue, 0);
    engine::Node* coin = Under("WaitingUI", "animationCoinBox");
    EXPECT_TRUE(coin->activeSelf());

    // Measured from the opening, the coin is still flying at 0.9 s and has landed by 1.1 s. The
    // counter is between the two values at 1.4 s and finished by 1.8 s, so a change to either
    // duration has to stay within these points.
    tw.Seconds(0.9);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(Coins(), "460");
    tw.Seconds(0.2);   // the coin has landed on the counter
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_LT(glm::distance(coin->position(), Under("WaitingUI", "coinBox")->position()), 1e-3f);
    tw.Seconds(0.3);
    const int midway = std::stoi(Coins());
    EXPECT_GT(midway, 460);
    EXPECT_LT(midway, 500);
    tw.Seconds(0.4);
    EXPECT_EQ(Coins(), "500");

    // Shown again after a dialog: the plain balance, no second flight.
    ui->ShowArenaList();
    tw.Frames(1);
    ui->CloseArenaList();
    tw.Frames(1);
    EXPECT_EQ(Coins(), "500");
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(LobbyTest, NegativeChangeIsLabelledWithAMinus) {
    save->SaveCoinCount(100);
    save->coinChangeValue = -25;
    OpenLobby();
    // The same subtraction with a negative change gives 100 - (-25) = 125, so the counter starts
    // above the balance. The label carries the number's own minus and no plus sign.
    EXPECT_EQ(Coins(), "125");
    EXPECT_EQ(TextAt("WaitingUI", "animationCoin"), "-25");
}

TEST_F(LobbyTest, NameIsStoredAtTheEndOfAnEditAndShownNextTime) {
    save->SavePlayerName("Ann");
    OpenLobby();
    EXPECT_EQ(TextAt("WaitingUI", "nameInput/Text"), "Ann");

    // The empty second entry shows that a blank name is stored like any other. Eight backspaces
    // are more than either three-letter name needs, so the extra presses on an already empty field
    // must do no harm.
    for (const std::string typed : {"Zoe", ""}) {
        Tap("nameInput");
        for (int i = 0; i < 8; ++i) finger.PressKey(engine::Key::Backspace);
        if (!typed.empty()) finger.Type(typed);
        finger.PressKey(engine::Key::Return);
        EXPECT_EQ(save->playerName, typed);
    }
    ui->ShowArenaList();
    tw.Frames(1);
    ui->CloseArenaList();
    tw.Frames(1);
    EXPECT_EQ(TextAt("WaitingUI", "nameInput/Text"), "");
}

TEST_F(LobbyTest, EverySettingsPressOpensOneMorePanel) {
    OpenLobby();
    Tap("setBtn");
    EXPECT_EQ(CountTop("SettingUI"), 1);
    Top("SettingUI")->SetActive(false);   // so the second press reaches the lobby again
    Tap("setBtn");
    // The first panel is only inactive and still counts, so 2 means that the press made a new
    // panel and did not reopen the old one.
    EXPECT_EQ(CountTop("SettingUI"), 2);
}

}   // namespace
