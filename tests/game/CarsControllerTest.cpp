// The arena's registry during a round: the island shrink, the arena clock,
// the collision-effect throttle, victim choice and the end conditions.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/AICar.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/LocalNavMeshBuilder.h"
#include "game/PlayerCar.h"
#include "ui/UIManager.h"

namespace {

using game_test::ArenaShape;
using game_test::GameFixture;

// Sets the mode, and for the arena the clock and a single life, before the ready flag lets the
// round start. A timeout ends just this helper: the test that called it goes on after the recorded
// failure.
void StartRound(GameFixture& f, GameMode mode) {
    f.gm->gameMode = mode;
    if (mode == GameModeArena1) {
        f.gm->leftTime = GameConfig::arenaTime;
        f.gm->SetPlayerLeftLife(1);
    }
    f.ui->hasReady = true;
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
}

Car* CarAt(GameFixture& f, size_t i) { return f.controller()->cars[i]->GetComponent<Car>(); }

TEST(CarsController, IslandShrinksOnBothAxesUntilBothAreAtTheirMinimum) {
    struct Case {
        GameMode mode;
        float rate;
        float rebuildEvery;
    };
    // The arena shrinks twice as fast and rebuilds its mesh twice as often, so between two
    // rebuilds the scale drops by 0.015 in both modes.
    for (const Case k : {Case{GameModeNormal, 0.01f, 1.5f}, Case{GameModeArena1, 0.02f, 0.75f}}) {
        GameFixture f;
        StartRound(f, k.mode);
        CarsController* c = f.controller();
        engine::Node* map = c->mapBox.get();
        EXPECT_FLOAT_EQ(c->mapScaleRate, k.rate);
        EXPECT_FLOAT_EQ(c->localNavMesh->updateTimeDuration, k.rebuildEvery);
        // A frame is a 60th of a second: 0.01 / 60 is about 0.00017, and the arena's step is twice
        // that.
        const float step = k.rate / 60.f;   // the original scale is 1

        // x is a hair above its minimum, z well above: both shrink, x ends below it.
        map->SetLocalScale({0.3f + step / 2.f, 1.f, 0.9f});
        f.Frame();
        EXPECT_NEAR(map->localScale().x, 0.3f - step / 2.f, 1e-6f) << "the last step is not clamped";
        EXPECT_NEAR(map->localScale().z, 0.9f - step, 1e-6f);
        EXPECT_FLOAT_EQ(map->localScale().y, 1.f);

        // 0.3 itself counts as the minimum, so z standing exactly there no longer keeps the
        // shrinking going.
        map->SetLocalScale({0.29f, 1.f, 0.3f});
        f.Frame();
        EXPECT_FLOAT_EQ(map->localScale().x, 0.29f) << "both at their minimum: no more shrinking";
        EXPECT_FLOAT_EQ(map->localScale().z, 0.3f);
        EXPECT_TRUE(c->localNavMesh->disableDymicNavMesh);
    }
}

TEST(CarsController, WithOneCarLeftTheIslandAndTheClockStop) {
    GameFixture f;
    StartRound(f, GameModeArena1);
    CarsController* c = f.controller();
    engine::Node* map = c->mapBox.get();
    c->cars = {c->playerCar};   // every opponent gone
    // Scale and clock are noted before the result state is reached, so a shrink or a tick during
    // that wait would show up as well as one in the 2 seconds after it.
    const glm::vec3 scale = map->localScale();
    const int left = f.gm->leftTime;
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 10.0));
    f.Seconds(2.0);
    EXPECT_EQ(map->localScale(), scale);
    EXPECT_EQ(f.gm->leftTime, left);
    EXPECT_TRUE(c->localNavMesh->disableDymicNavMesh);
}

TEST(CarsController, ArenaClockCountsWholeSecondsAndDropsTheRest) {
    GameFixture f;
    StartRound(f, GameModeArena1);
    CarsController* c = f.controller();
    f.gm->leftTime = 10;
    c->timeAdd = 0.f;
    f.world.Frame(1.3f);   // one long frame: one second counted, 0.3 s lost
    EXPECT_EQ(f.gm->leftTime, 9);
    EXPECT_FLOAT_EQ(c->timeAdd, 0.f);
    // Had the 0.3 s been kept, 0.3 + 0.9 = 1.2 would count another second here.
    f.Seconds(0.9);
    EXPECT_EQ(f.gm->leftTime, 9);

    f.gm->leftTime = 1;
    // One frame adds about 0.017, so 0.99 becomes 1.007 and the last second is counted.
    c->timeAdd = 0.99f;
    f.Frame();
    EXPECT_EQ(f.gm->leftTime, 0);
    EXPECT_TRUE(f.gm->timeUp) << "exactly when the clock reaches 0";
    const glm::vec3 scale = c->mapBox->localScale();
    f.Frame();
    f.Frame();
    EXPECT_EQ(c->mapBox->localScale(), scale) << "nothing runs once the time is up";
    EXPECT_EQ(f.gm->leftTime, 0);
}

// The refused try at 500 ms does not restart the wait, or the one at 501 ms would be refused too.
TEST(CarsController, CollisionEffectAtMostOncePerPointIn500WallClockMilliseconds) {
    GameFixture f;
    CarsController* c = f.controller();
    const glm::vec3 p{1.f, 1.f, 2.f};
    EXPECT_TRUE(c->CollisionEF(p));
    f.clock.Advance(500);
    EXPECT_FALSE(c->CollisionEF(p)) << "500 ms later";
    // The literal becomes the next float above 2, so points are told apart exactly, with no
    // tolerance.
    EXPECT_TRUE(c->CollisionEF({1.f, 1.f, 2.0000002f})) << "any other point is a key of its own";
    f.clock.Advance(1);
    EXPECT_TRUE(c->CollisionEF(p)) << "501 ms after the last effect it allowed";
    EXPECT_FALSE(c->CollisionEF(p));
    f.clock.Advance(-2000);   // the clock was set back: the gap counts either way
    EXPECT_TRUE(c->CollisionEF(p));
}

// The field is two opponents and the player. With one opponent falling, the asking car has the
// player as its single possible victim; a hundred calls give a stray random pick the chance to
// show up.
TEST(CarsController, VictimIsAnotherLiveCarNeverTheAskingOne) {
    ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}};
    GameFixture f({a, a});
    StartRound(f, GameModeNormal);
    CarsController* c = f.controller();
    engine::Node* asking = c->cars[0].get();
    CarAt(f, 1)->willDie = true;   // falling: not live
    for (int i = 0; i < 100; ++i) ASSERT_EQ(c->getOtherTarget(asking), c->playerCar.get());
    EXPECT_EQ(c->LiveCarCount(), 2);
    CarAt(f, 0)->willDie = true;
    EXPECT_EQ(c->getOtherTarget(c->playerCar.get()), nullptr) << "fewer than two live cars";
    EXPECT_EQ(c->getOtherTarget(asking), nullptr);
}

TEST(CarsController, EndConditionsOfBothModes) {
    GameFixture f;
    StartRound(f, GameModeNormal);
    CarsController* c = f.controller();
    f.gm->timeUp = true;
    EXPECT_FALSE(c->GameOver()) << "the normal mode ignores the arena clock";
    f.gm->gameMode = GameModeArena1;
    EXPECT_TRUE(c->GameOver());
    // Both fields go back, so what follows depends on the car list alone.
    f.gm->timeUp = false;
    f.gm->gameMode = GameModeNormal;

    PlayerCar* p = f.player();
    c->cars = {c->playerCar};
    p->willDie = true;
    EXPECT_TRUE(c->GameOver());
    EXPECT_FALSE(c->Victory()) << "the last car is the player's, but it is falling";
    p->willDie = false;
    EXPECT_TRUE(c->Victory());
}

// A car waiting for revival keeps its place among the four. One gone for good leaves a list of
// three at once, while its node lives on for 2 s.
TEST(CarsController, DrownedCarsLeaveForGoodUnlessTheyHaveALifeToSpareInTheArena) {
    struct Case {
        GameMode mode;
        int lives;
        bool staysWaiting;
    };
    for (const Case k :
         {Case{GameModeNormal, 2, false}, Case{GameModeArena1, 2, true}, Case{GameModeArena1, 1, false}}) {
        GameFixture f;
        StartRound(f, k.mode);
        CarsController* c = f.controller();
        f.Seconds(0.1);
        Car* car = CarAt(f, 0);
        car->leftLife = k.lives;
        // The handle turns empty when the node is destroyed, whereas car would then point at freed
        // memory; so after the wait the handle alone is read.
        engine::NodeHandle node = &car->node();
        car->willDie = true;
        c->CarDie(node.get());
        EXPECT_EQ(car->waitingRevive, k.staysWaiting) << k.mode << " " << k.lives;
        EXPECT_EQ(c->cars.size(), k.staysWaiting ? 4u : 3u);
        f.Seconds(2.1);
        EXPECT_EQ(bool(node), k.staysWaiting) << "a car gone for good is destroyed 2 s later";
    }
    // The only car left with a life to spare comes back at once.
    GameFixture f;
    StartRound(f, GameModeArena1);
    CarsController* c = f.controller();
    Car* car = f.player();
    car->leftLife = 2;
    // With no other car in the list there is no waiting: CarDie itself ends the fall and takes a
    // life, from 2 to 1.
    c->cars = {c->playerCar};
    car->willDie = true;
    c->CarDie(&car->node());
    EXPECT_FALSE(car->willDie);
    EXPECT_EQ(car->leftLife, 1);
}

}   // namespace
