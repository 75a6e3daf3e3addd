// The garage over the real round loop: a car bought in the garage is the car
// the player drives, in the lobby at once, in the round that follows and in
// the lobby rebuilt after it.
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/GaragePanel.h"
#include "content/UiPanels.h"
#include "data/SaveManager.h"
#include "engine/gui/Finger.h"
#include "engine/gui/Text.h"
#include "game/GameFixture.h"   // tests/game
#include "game/GameManager.h"
#include "game/PlayerCar.h"
#include "ui/PickCarUI.h"
#include "ui/UIManager.h"

namespace {

using game_test::ArenaShape;
using game_test::GameFixture;

struct GarageOverRounds {
    explicit GarageOverRounds(const ArenaShape& arena) : f({arena, arena}) {
        content::RegisterAll();   // the game's own car models, over the fixture's bare ones
        content::SetUpScreenManager(*f.ui, *f.mainScene);
        content::SetUpGarage(*f.ui, *f.mainScene);
        f.ui->UpdateGameState(GameStateWaiting);   // rebuilds the arena, so the player's car has a real model
        f.Frame();
    }
    std::string Text(const std::string& name) {
        engine::Node* n = engine::Finger::FindUINode(f.world, name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<not shown: " + name + ">";
    }
    // The template the player's car wears, or what is wrong with it.
    std::string PlayerModel() {
        PlayerCar* p = f.player();
        if (!p) return "<no player car>";
        engine::Node* model = p->carModel.get();
        if (!model) return "<no model>";
        if (!model->Find("Box001")) return "<no body in " + model->name() + ">";
        return model->name();
    }

    GameFixture f;
    engine::Finger finger{f.world, f.runner};
};

TEST(GarageOverRounds, CarBoughtWithCoinsIsDrivenInTheNextRound) {
    ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 4.f}, {3.f, 0.f, 4.f}};
    a.playerHeading = 180.f;   // straight off the edge: the round ends by itself
    GarageOverRounds s(a);
    ASSERT_EQ(s.PlayerModel(), "GTACar_q1");

    s.f.save->SaveCoinCount(45000);   // car 18's price, as the debug panel would give
    ASSERT_TRUE(s.finger.Tap("PickCar"));
    for (int i = 0; i < 3; ++i) {   // 1 → 17 → 22 → 18, leftwards round the end of the list
        ASSERT_TRUE(s.finger.Tap("leftBtnObj"));
        s.f.runner.RunSeconds(PickCarUI::kRebuildSeconds + 0.05);
    }
    ASSERT_EQ(s.Text("unlockTextObj"), "45000");
    ASSERT_TRUE(s.finger.Tap("unlockObj"));
    EXPECT_EQ(s.f.save->coinCount, 0);
    EXPECT_EQ(s.f.save->playerCarID, 18);
    EXPECT_EQ(s.Text("unlockTextObj"), "Selected");
    EXPECT_EQ(s.PlayerModel(), "GTACar_q18") << "the lobby's car changes at once";

    ASSERT_TRUE(s.finger.Tap("TogglePickCarView"));
    ASSERT_TRUE(s.finger.Tap("playBtn"));
    ASSERT_TRUE(s.f.RunUntil([&] { return s.f.gm->gameState == GameStatePlaying; }, 5.0));
    EXPECT_EQ(s.PlayerModel(), "GTACar_q18");

    ASSERT_TRUE(s.f.RunUntil([&] { return s.f.gm->gameState == GameStateResult; }, 30.0));
    s.f.runner.RunSeconds(2.0);
    ASSERT_TRUE(s.finger.Tap("continueBtn"));
    ASSERT_TRUE(s.f.RunUntil([&] { return s.f.gm->gameState == GameStateWaiting; }, 5.0));
    s.f.Frame();
    EXPECT_EQ(s.PlayerModel(), "GTACar_q18") << "the lobby rebuilt after the round";
    ASSERT_TRUE(s.finger.Tap("PickCar"));
    EXPECT_EQ(s.Text("unlockTextObj"), "Selected");
}

}   // namespace
