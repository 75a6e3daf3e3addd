/*
 * Drives the debug panel with simulated taps and key presses over a running game fixture, then
 * checks the save fields, the preference store, the round loop and the lobby. Each test starts in
 * the waiting state with three arenas and a small lobby whose probe records what it displayed.
 * Most edits go through Enter(), which opens the items, retypes one field and presses its control;
 * a Frame() afterwards lets the result settle. Whether something was rebuilt is judged by node
 * handles taken beforehand: a handle reads as null once its node is destroyed, and still matches
 * when nothing was replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/DebugPanel.h"
#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/PreferenceStore.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "game/Car.h"
#include "game/CarsController.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "ui/DebugGMUI.h"
#include "ui/UIManager.h"
#include "ui/WaitingUI.h"

namespace {

// Stands in for the lobby's two readings that the panel changes: the
// balance is drawn when the lobby is built, the level every frame.
class LobbyProbe : public engine::Behaviour {
public:
    // Starts at -1 so that a probe whose Start has not run cannot pass for a lobby showing a
    // balance of 0.
    int coinsShown = -1;
    std::string gradeShown;
    void Start() override { coinsShown = SaveManager::Instance->coinCount; }
    void Update() override {
        auto level = CarLevelItem::GetCarLevel(SaveManager::Instance->playerLevel);
        gradeShown = level ? level->grade : "";
    }
};

// The probe sits on the root itself, beside WaitingUI, because Lobby() looks for it with
// GetComponent on the listed screens and does not search their children.
engine::TemplatePtr LobbyTemplate() {
    return engine::MakeTemplate("WaitingUI", [](engine::Node& root) {
        root.AddComponent<engine::Canvas>();
        root.AddComponent<WaitingUI>();
        root.AddComponent<LobbyProbe>();
    });
}

// Three identical arenas make 0 to 2 the valid indices. The panel's tip text and the refusal of
// index 3 both depend on this count.
std::vector<game_test::ArenaShape> ThreeArenas() {
    game_test::ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}, {0.f, 0.f, 4.f}};
    return {a, a, a};
}

struct DebugPanelTest : ::testing::Test, game_test::GameFixture {
    DebugGMUI* panel = nullptr;
    // Bound to the fixture's world and runner, which exist by now because base classes are
    // constructed before members.
    engine::Finger finger{world, runner};

    // The lobby template has to be in place before UpdateGameState, which builds the lobby from
    // it; otherwise Lobby() would find no probe. The closing Frame() runs the probe's Start, so
    // tests can read coinsShown at once.
    DebugPanelTest() : GameFixture(ThreeArenas()) {
        engine::EventSystem::Of(world);
        ui->waitingPrefab = LobbyTemplate();
        ui->UpdateGameState(GameStateWaiting);
        panel = world.Instantiate(*content::DebugPanelTemplate())->GetComponent<DebugGMUI>();
        Frame();
    }

    engine::Node* Items() const { return panel->itemsObj.get(); }
    bool ItemsShown() const { return Items()->activeInHierarchy(); }
    // Skips empty entries and returns null when no active screen carries the probe. Ask again
    // after anything that may rebuild the lobby, since an earlier raw pointer would then dangle.
    LobbyProbe* Lobby() const {
        for (auto& p : ui->activeUIListForTests()) {
            if (!p) continue;
            if (auto* probe = p->GetComponent<LobbyProbe>()) return probe;
        }
        return nullptr;
    }
    // The cast is needed because FindUINode takes a non-const world. The result is used unchecked,
    // so open the items before calling this.
    std::string FieldText(const char* name) const {
        return engine::Finger::FindUINode(const_cast<engine::World&>(world), name)
            ->GetComponent<engine::InputField>()
            ->text();
    }
    // The control is a toggle, so tapping it while the items are shown would close them; the check
    // makes repeated calls harmless. A failed ASSERT here leaves only this helper, and the calling
    // test carries on.
    void Open() {
        if (!ItemsShown()) {
            ASSERT_TRUE(finger.Tap("OpenDebug"));
        }
    }
    // Opens the items, replaces the field's text as a finger and the keyboard
    // would, then presses the control that confirms it.
    void Enter(const char* field, const std::string& text, const char* action) {
        Open();
        ASSERT_TRUE(finger.Tap(field));
        // The length is read once, before the first key press, and gives one Backspace per byte:
        // "460" takes three. Bytes equal characters for the digits and addresses used in these
        // tests.
        for (size_t i = FieldText(field).size(); i > 0; --i) finger.PressKey(engine::Key::Backspace);
        if (!text.empty()) finger.Type(text);
        ASSERT_TRUE(finger.Tap(action)) << action;
    }
    std::string Tip() const { return panel->levelTipObj->GetComponent<engine::Text>()->text; }
    // What the panel shows beside its toggle; empty while the message is hidden.
    std::string Message() const {
        engine::Node* m = panel->messageObj.get();
        return m->activeInHierarchy() ? m->GetComponentInChildren<engine::Text>()->text : "";
    }
};

// The values are saved after the panel was built and before it is opened, so matching fields show
// that they are filled at opening time and not at construction.
TEST_F(DebugPanelTest, TheToggleOpensAndClosesTheItemsFilledWithTheSavedValues) {
    EXPECT_EQ(Tip(), "地图编号(0~2)");
    EXPECT_FALSE(ItemsShown());
    save->SaveCoinCount(460);
    save->SavePlayerLevel(7);
    save->debugProxyAddress = "10.0.0.2:8888";
    ASSERT_TRUE(finger.Tap("OpenDebug"));
    ASSERT_TRUE(ItemsShown());
    EXPECT_EQ(FieldText("levelObj"), std::to_string(save->scenesIndex));
    EXPECT_EQ(FieldText("playerLevelObj"), "7");
    EXPECT_EQ(FieldText("coinObj"), "460");
    EXPECT_EQ(FieldText("proxyObj"), "10.0.0.2:8888");
    ASSERT_TRUE(finger.Tap("OpenDebug"));
    EXPECT_FALSE(ItemsShown());
}

TEST_F(DebugPanelTest, AnEmptyInputOnlyHidesTheItems) {
    const char* const rows[][2] = {
        {"levelObj", "LevelChangeAction"},
        {"playerLevelObj", "PlayerLevelChangeAction"},
        {"coinObj", "PlayerCoinAction"},
    };
    // Taken before the first edit, so the comparisons after the loop cover all three rows
    // together.
    engine::NodeHandle scene = gm->sceneForTests();
    engine::NodeHandle lobby = &Lobby()->node();
    for (auto& row : rows) {
        Enter(row[0], "", row[1]);
        Frame();
        EXPECT_FALSE(ItemsShown()) << row[1];
        EXPECT_EQ(Message(), "") << row[1];
    }
    EXPECT_EQ(gm->sceneForTests(), scene.get()) << "the round loop was restarted";
    EXPECT_EQ(&Lobby()->node(), lobby.get()) << "the screens were rebuilt";
    EXPECT_EQ(save->coinCount, 0);
    EXPECT_EQ(save->playerLevel, 1);
    // A written 0 would look the same as the untouched field, so the missing key is what shows
    // that nothing was stored.
    EXPECT_FALSE(engine::PreferenceStore::Shared().HasKey("coinCount"));
}

TEST_F(DebugPanelTest, CoinsSetInTheLobbyRebuildTheLobbyWithoutRestartingTheLoop) {
    engine::NodeHandle scene = gm->sceneForTests();
    // A handle and not a raw pointer, because this node is expected to be destroyed and the test
    // must be able to ask about it afterwards.
    engine::NodeHandle oldLobby = &Lobby()->node();
    EXPECT_EQ(Lobby()->coinsShown, 0);
    Enter("coinObj", "500", "PlayerCoinAction");
    // Gives the new lobby's probe its Start, which is where it reads the balance.
    Frame();
    EXPECT_FALSE(ItemsShown());
    EXPECT_EQ(oldLobby, nullptr) << "the old lobby is gone";
    ASSERT_NE(Lobby(), nullptr);
    EXPECT_EQ(Lobby()->coinsShown, 500);
    EXPECT_EQ(engine::PreferenceStore::Shared().GetInt("coinCount"), 500);
    EXPECT_EQ(gm->sceneForTests(), scene.get()) << "the arena was rebuilt: the loop restarted";
    EXPECT_EQ(gm->gameState, GameStateWaiting);
}

TEST_F(DebugPanelTest, CoinsSetWhileTheGarageIsOpenLeaveTheSteeringSurfaceShownForTheNextRound) {
    // A plain node is enough for the garage here. It begins inactive so that the toggle below
    // opens it.
    engine::Node* garage = world.CreateNode("PickCarUI");
    garage->SetActive(false);
    ui->pickCarObj = garage;
    if (!ui->playerEventObj) ui->playerEventObj = world.CreateNode("playerEventObj");
    ui->TogglePickCarView();
    Frame();
    ASSERT_FALSE(ui->playerEventObj->activeSelf()) << "the garage hides the steering surface";
    Enter("coinObj", "500", "PlayerCoinAction");
    Frame();
    // Changing the coins closes the garage without its own toggle, so the surface that the toggle
    // hid has to be brought back on this path too.
    EXPECT_FALSE(garage->activeSelf());
    EXPECT_TRUE(ui->playerEventObj->activeSelf());
}

TEST_F(DebugPanelTest, LevelFourteenDuringPlayReturnsToTheLobbyAsGoldTwo) {
    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return gm->gameState == GameStatePlaying; }));
    // Taken during play, so it refers to the arena of the round that the level change is about to
    // abandon.
    engine::NodeHandle roundScene = gm->sceneForTests();
    Enter("playerLevelObj", "14", "PlayerLevelChangeAction");
    Frame();
    EXPECT_EQ(gm->gameState, GameStateWaiting);
    EXPECT_EQ(roundScene, nullptr) << "a new pass builds a new arena";
    EXPECT_EQ(save->playerLevel, 14);
    ASSERT_NE(Lobby(), nullptr);
    EXPECT_EQ(Lobby()->gradeShown, "Gold 2");
    // The loop runs on: the lobby's play control still starts a round.
    PressPlay();
    EXPECT_TRUE(RunUntil([&] { return gm->gameState == GameStateReadying; }, 2.0));
}

TEST_F(DebugPanelTest, AValidArenaIndexIsSavedAndTheNewLobbyBuildsThatArena) {
    // The spaces around the digit are deliberate: " 2 " must be accepted and saved as 2, whereas a
    // space inside a number, as in "- 5", is refused by the next test.
    Enter("levelObj", " 2 ", "LevelChangeAction");
    Frame();
    EXPECT_EQ(save->scenesIndex, 2);
    ASSERT_NE(gm->sceneForTests(), nullptr);
    EXPECT_EQ(gm->sceneForTests()->name(), "Arena2");
}

TEST_F(DebugPanelTest, ValuesTheGameCannotUseAreRefusedWithAMessageAndNothingSaved) {
    struct Case {
        const char* field;
        const char* action;
        const char* text;
    };
    // Indices 3 and -1 lie one step outside either end of 0 to 2. "12x" catches a parser that
    // stops at the first bad character and accepts 12, and 2147483648 is one more than the largest
    // 32-bit signed value.
    const Case cases[] = {
        {"levelObj", "LevelChangeAction", "3"},   // three arenas: 0~2
        {"levelObj", "LevelChangeAction", "-1"},
        {"playerLevelObj", "PlayerLevelChangeAction", "0"},
        {"playerLevelObj", "PlayerLevelChangeAction", "36"},
        {"playerLevelObj", "PlayerLevelChangeAction", "abc"},
        {"coinObj", "PlayerCoinAction", "12x"},
        {"coinObj", "PlayerCoinAction", "2147483648"},   // beyond 32 bits
        {"coinObj", "PlayerCoinAction", "- 5"},
    };
    engine::NodeHandle scene = gm->sceneForTests();
    engine::NodeHandle lobby = &Lobby()->node();
    for (const Case& c : cases) {
        Enter(c.field, c.text, c.action);
        Frame();
        EXPECT_FALSE(ItemsShown()) << c.text;
        // The refused text must appear in the message exactly as typed, so each case also shows
        // that the message was renewed and is not left over from the previous one.
        EXPECT_NE(Message().find(c.text), std::string::npos) << "the message names the value: " << Message();
        EXPECT_NE(Message().find("nothing saved"), std::string::npos) << Message();
    }
    EXPECT_EQ(save->scenesIndex, 0);
    EXPECT_EQ(save->playerLevel, 1);
    EXPECT_EQ(save->coinCount, 0);
    // Memory and store are checked separately, since a refused value could leave the fields alone
    // and still have been written.
    auto& store = engine::PreferenceStore::Shared();
    EXPECT_FALSE(store.HasKey("playerCarLevel"));
    EXPECT_FALSE(store.HasKey("coinCount"));
    EXPECT_EQ(gm->sceneForTests(), scene.get()) << "the round loop was restarted";
    EXPECT_EQ(&Lobby()->node(), lobby.get()) << "the screens were rebuilt";

    // The next opening starts clean.
    ASSERT_TRUE(finger.Tap("OpenDebug"));
    EXPECT_EQ(Message(), "");
}

TEST_F(DebugPanelTest, TheWinControlActsOnlyDuringPlay) {
    // The explicit this-> is required: the local variable is already in scope in its own
    // initializer and would hide the method of the same name.
    CarsController* controller = this->controller();
    // Counts the cars marked to die, passing over empty entries and nodes without a Car. Zero
    // after a press means the control did nothing.
    auto dying = [&] {
        int n = 0;
        for (auto& car : controller->cars)
            if (car)
                if (Car* c = car->GetComponent<Car>(); c && c->willDie) ++n;
        return n;
    };
    Open();
    ASSERT_TRUE(finger.Tap("VictoryAction"));
    EXPECT_FALSE(ItemsShown());
    EXPECT_EQ(dying(), 0) << "in the lobby";

    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return gm->gameState == GameStateReadying; }));
    Open();
    ASSERT_TRUE(finger.Tap("VictoryAction"));
    Frame();
    EXPECT_EQ(dying(), 0) << "during the countdown";
    EXPECT_EQ(gm->gameState, GameStateReadying);

    // The same press now takes effect, but the win comes only after the other cars have left, so
    // the test waits for the state and does not check it at once.
    ASSERT_TRUE(RunUntil([&] { return gm->gameState == GameStatePlaying; }));
    Open();
    ASSERT_TRUE(finger.Tap("VictoryAction"));
    EXPECT_TRUE(RunUntil([&] { return gm->gameState == GameStateVictory; }, 20.0)) << "every other car leaves: a win";
}

TEST_F(DebugPanelTest, TheProxyAddressIsKeptInMemoryAsTyped) {
    Enter("proxyObj", "192.168.1.5:8888", "SetProxyAddress");
    EXPECT_FALSE(ItemsShown());
    EXPECT_EQ(save->debugProxyAddress, "192.168.1.5:8888");
    Open();
    EXPECT_EQ(FieldText("proxyObj"), "192.168.1.5:8888");
    // Empty text is a real value for this field and clears the address, unlike the level and coin
    // fields, where it means no change.
    Enter("proxyObj", "", "SetProxyAddress");
    EXPECT_EQ(save->debugProxyAddress, "");
}

TEST_F(DebugPanelTest, EraseAllDataEmptiesTheStoreAndRestartsTheLoop) {
    // Both keys must exist before the erase, or the HasKey checks below would pass without
    // anything having been removed.
    save->SaveCoinCount(300);
    save->SavePlayerLevel(5);
    engine::NodeHandle scene = gm->sceneForTests();
    Open();
    ASSERT_TRUE(finger.Tap("DeleteAllData"));
    Frame();
    auto& store = engine::PreferenceStore::Shared();
    EXPECT_FALSE(store.HasKey("coinCount"));
    EXPECT_FALSE(store.HasKey("playerCarLevel"));
    EXPECT_EQ(scene, nullptr) << "a new pass from the lobby";
    EXPECT_EQ(save->coinCount, 300) << "the fields keep their values until the next start";
}

}   // namespace
