// The first rounds' steering hint, over the real main scene, headless.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Resources.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "game/GameManager.h"
#include "support/TestWorld.h"
#include "ui/SteerHintUI.h"
#include "ui/UIManager.h"

namespace {

struct HintFixture : testing_support::TestWorld {
    engine::Finger finger{world, runner};
    HintFixture() {
        content::RegisterAll();
        world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
        Frames(2);
    }
    bool Shown() { return engine::Finger::FindUINode(world, "steerHint") != nullptr; }
    static GameState State() { return GameManager::Instance->gameState; }
    // One round from the lobby; the hint is looked at in the countdown and in play,
    // then, when steer is set, once more after the round's first drag.
    std::vector<bool> Round(bool steer) {
        std::vector<bool> seen;
        // A new grade greets the lobby with an alert over everything: answered, as a player would.
        for (int i = 0; i < 5 && engine::Finger::FindUINode(world, "alertObj"); ++i) finger.Tap("AlertOKAction");
        UIManager::Instance->hasReady = true;
        EXPECT_TRUE(Until([] { return State() == GameStateReadying; }, 5.0));
        seen.push_back(Shown());
        EXPECT_TRUE(Until([] { return State() == GameStatePlaying; }, 10.0));
        seen.push_back(Shown());
        if (steer) {
            finger.Drag("playerEventObj", {90.f, -40.f}, 4);
            seen.push_back(Shown());
        }
        GameManager::Instance->DebugVictory();
        EXPECT_TRUE(Until([] { return State() == GameStateResult; }, 30.0));
        UIManager::Instance->hasContinue = true;
        EXPECT_TRUE(Until([] { return State() == GameStateWaiting; }, 5.0));
        return seen;
    }
    static int Steered() { return engine::PreferenceStore::Shared().GetInt(SteerHintUI::kKey, 0); }
};

using Seen = std::vector<bool>;

TEST(SteerHint, ShownUntilTheFirstDragOfEachOfThreeSteeredRoundsThenLearnedAcrossARestartUntilEraseAll) {
    HintFixture f;
    EXPECT_FALSE(f.Shown()) << "not in the lobby";
    EXPECT_EQ(f.Round(false), (Seen{true, true})) << "a round with no drag keeps it all along";
    EXPECT_EQ(HintFixture::Steered(), 0);
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(f.Round(true), (Seen{true, true, false})) << "steered round " << round;
        EXPECT_EQ(HintFixture::Steered(), round);
    }
    EXPECT_EQ(f.Round(true), (Seen{false, false, false})) << "learned";

    // What a restart reads: the store on disk, not the running game's memory.
    engine::PreferenceStore::CloseShared();
    engine::PreferenceStore::OpenShared(f.dataDir);
    EXPECT_EQ(f.Round(false), (Seen{false, false}));

    engine::PreferenceStore::Shared().DeleteAll();   // what the debug panel's erase-all does
    EXPECT_EQ(f.Round(true), (Seen{true, true, false}));
}

}   // namespace
