// The round's pause: the world's time stands still (physics, routines,
// tweens, the arena clock, the shrinking) until the round goes on or is left.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/CarsController.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/PlayerCar.h"
#include "ui/UIManager.h"

namespace {

using game_test::ArenaShape;
using game_test::GameFixture;

// Two placeholders make a round of three cars, since the player's car joins the computer-driven
// ones.
ArenaShape ThreeCars() {
    ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}};
    return a;
}

// What must not move while the round is paused.
struct Snapshot {
    int leftTime = 0;
    glm::vec3 islandScale{0.f};
    std::vector<glm::vec3> cars;

    // Handles that have gone empty are skipped, so a car that drops out changes the length of the
    // list and two snapshots differ even if the others stood still.
    static Snapshot Of(GameFixture& f) {
        Snapshot s;
        s.leftTime = f.gm->leftTime;
        s.islandScale = f.controller()->mapBox->localScale();
        for (auto& h : f.controller()->cars)
            if (h) s.cars.push_back(h->position());
        return s;
    }
    // The comparison is exact, floats included, so even the smallest drift during a pause counts
    // as movement.
    bool operator==(const Snapshot&) const = default;
};

// The mode and its clock are set before hasReady starts the round. An ASSERT in here ends only
// this helper, and the calling test runs on after a failed start.
void StartArenaRound(GameFixture& f) {
    f.gm->gameMode = GameModeArena1;
    f.gm->leftTime = 60;
    f.ui->hasReady = true;
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    f.RunUntil([] { return false; }, 1.5);   // the computer-driven cars are all under way
}

TEST(Pause, APausedSecondMovesNoClockNoIslandAndNoCarAndGoingOnResumesThem) {
    GameFixture f({ThreeCars()});
    StartArenaRound(f);
    f.gm->PauseRound(true);
    ASSERT_TRUE(f.gm->roundPaused());
    const Snapshot before = Snapshot::Of(f);
    const double time = f.world.time();
    // Ninety frames are a second and a half at sixty a second, enough for the arena clock to drop
    // by one if it were still running.
    for (int i = 0; i < 90; ++i) f.Frame();
    EXPECT_TRUE(Snapshot::Of(f) == before);
    EXPECT_EQ(f.world.time(), time) << "waits and tweens hold too";
    EXPECT_EQ(f.gm->gameState, GameStatePlaying);

    f.gm->PauseRound(false);
    // The condition is never true, so this simply runs the world for 1.5 seconds, long enough for
    // a clock of whole seconds to show a lower number.
    f.RunUntil([] { return false; }, 1.5);
    const Snapshot after = Snapshot::Of(f);
    EXPECT_LT(after.leftTime, before.leftTime);
    EXPECT_LT(after.islandScale.x, before.islandScale.x);
    EXPECT_NE(after.cars, before.cars);
}

TEST(Pause, TheCountdownHoldsWhilePausedAndOnlyARoundCanBePaused) {
    GameFixture f({ThreeCars()});
    f.gm->PauseRound(true);
    EXPECT_FALSE(f.gm->roundPaused()) << "the lobby has nothing to pause";
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateReadying; }, 5.0));
    f.gm->PauseRound(true);
    // Ten seconds of frames are twice the five seconds the countdown gets below, so a countdown
    // that ran on under the pause would have reached the playing state here.
    for (int i = 0; i < 600; ++i) f.Frame();
    EXPECT_EQ(f.gm->gameState, GameStateReadying);
    f.gm->PauseRound(false);
    EXPECT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 5.0));
}

TEST(Pause, LeavingAPausedRoundIsALostRoundThroughTheResultScreenEvenWithLivesLeft) {
    GameFixture f({ThreeCars(), ThreeCars()});
    f.gm->SetPlayerLeftLife(3);
    StartArenaRound(f);
    // Set again once the round is running, so three lives are left at the moment of leaving
    // whatever the start did with the count.
    f.gm->SetPlayerLeftLife(3);
    f.gm->PauseRound(true);
    f.gm->LeaveRound();
    EXPECT_FALSE(f.gm->roundPaused());
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 10.0));
    EXPECT_FALSE(f.gm->Victory());
    // The list of states seen also catches a victory step that was entered and already left when
    // the result came up.
    EXPECT_EQ(std::count(f.statesSeen.begin(), f.statesSeen.end(), GameStateVictory), 0);
}

// Another window, another app or a hidden browser page: the round waits for
// the player, and coming back shows it paused rather than running on.
TEST(Pause, LeavingTheGamePausesARoundThatStaysPausedOnReturn) {
    GameFixture f({ThreeCars()});
    // A full trip away and back in the lobby comes first: a pause wrongly remembered there would
    // show before a round exists.
    engine::Application::SetPaused(f.world, true);
    engine::Application::SetPaused(f.world, false);
    EXPECT_FALSE(f.gm->roundPaused()) << "the lobby has nothing to pause";
    StartArenaRound(f);
    engine::Application::SetPaused(f.world, true);
    EXPECT_TRUE(f.gm->roundPaused());
    engine::Application::SetPaused(f.world, false);
    // The frame after the return gives the round a chance to run on, so the check covers more than
    // the instant of the call.
    f.Frame();
    EXPECT_TRUE(f.gm->roundPaused());
}

}   // namespace
