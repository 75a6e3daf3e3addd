// Whole rounds through the round loop, headless, with a seeded generator.
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/PreferenceStore.h"
#include "engine/gui/Text.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/AICar.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/PlayerCar.h"
#include "support/FaultyDisk.h"
#include "ui/HUDUI.h"
#include "ui/UIManager.h"

namespace {

using game_test::ArenaShape;
using game_test::GameFixture;

// Empty handles are left out, so an index here matches the controller's list only while no car has
// gone. The pointers are borrowed and last as long as the cars' nodes.
std::vector<Car*> CarsOf(CarsController* c) {
    std::vector<Car*> out;
    for (auto& h : c->cars)
        if (h) out.push_back(h->GetComponent<Car>());
    return out;
}

void StartRound(GameFixture& f) {
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
}

TEST(ArenaAssembly, CarsInPlaceholderOrderThenThePlayerWithDistinctFreshRecords) {
    ArenaShape a;
    // The cars stand one unit apart from x = -4 to x = 4, so the x of a car tells which
    // placeholder it came from.
    for (int i = 0; i < 9; ++i) a.placeholders.push_back({-4.f + i, 0.f, 3.f});
    GameFixture f({a});
    CarsController* c = f.controller();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->cars.size(), 10u);
    // Records are gathered by address: nine entries at the end mean that no two cars share one,
    // even if they drew the same model.
    std::set<CarInfoItem*> records;
    // Only the first nine are computer-driven; the tenth is the player's car, which is active and
    // has no AICar to look at.
    for (size_t i = 0; i < 9; ++i) {
        engine::Node* n = c->cars[i].get();
        EXPECT_FALSE(n->activeSelf()) << "computer-driven cars wait for the countdown";
        EXPECT_FLOAT_EQ(n->localPosition().x, -4.f + float(i));
        auto* ai = n->GetComponent<AICar>();
        ASSERT_NE(ai, nullptr);
        EXPECT_GE(ai->carModelID, 1);
        EXPECT_LE(ai->carModelID, GameConfig::carModelCount);
        EXPECT_EQ(ai->carInfoItem->killed(), 0);
        records.insert(ai->carInfoItem.get());
    }
    EXPECT_EQ(records.size(), 9u);
    EXPECT_EQ(c->cars.back(), c->playerCar);
    EXPECT_EQ(f.player()->carModelID, f.save->playerCarID);
    // The placeholders are looked for only after a frame has passed, so nodes that are removed
    // with the frame are gone by then.
    f.Frame();
    engine::Node* aiCars = f.gm->sceneForTests()->Find("AiCars");
    for (auto& child : aiCars->children())
        EXPECT_NE(child->GetComponent<AICar>(), nullptr) << "placeholder left: " << child->name();
    EXPECT_EQ(f.gm->sceneForTests()->Find("PlayerTemp"), nullptr);
}

TEST(ArenaAssembly, SavedIndexOutsideTheArenaListBuildsTheFirstArena) {
    {
        // The probe lives in its own scope so that it is torn down before the second fixture
        // starts and reads the stored index.
        GameFixture probe;   // saves an index the two arenas do not have
        probe.save->SaveScenesIndex(9);
    }
    // SaveManager reads 9 as a valid stored index; the round manager must not index past its list.
    GameFixture f;
    ASSERT_NE(f.gm->sceneForTests(), nullptr);
    EXPECT_EQ(f.gm->sceneForTests()->name(), "Arena0");
}

TEST(RoundLoop, WonNormalRoundWalksEveryStateAndRaisesTheLevel) {
    GameFixture f;
    const int scene0 = f.save->scenesIndex;
    StartRound(f);
    f.gm->DebugVictory();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
    // The whole sequence is compared, so a skipped, repeated or extra step fails as well as a
    // wrong order.
    EXPECT_EQ(f.statesSeen, (std::vector<GameState>{GameStateWaiting, GameStateReadying, GameStatePlaying,
                                                    GameStateVictory, GameStateResult}));
    EXPECT_EQ(f.save->playerLevel, 2);
    EXPECT_NE(f.save->scenesIndex, scene0) << "two arenas alternate";
    EXPECT_EQ(f.gm->GetRank(), 1);

    // Kept only to compare addresses: the old arena may be destroyed once the next lobby is built,
    // so it must not be used through this pointer.
    engine::Node* oldScene = f.gm->sceneForTests();
    f.PressContinue();
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.gm->gameState, GameStateWaiting);
    EXPECT_NE(f.gm->sceneForTests(), oldScene);
    EXPECT_FALSE(f.ui->hasContinue);
}

TEST(RoundLoop, LostRoundGoesToTheResultOneFrameAfterThePlayerIsGone) {
    ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}};
    a.playerHeading = 180.f;   // straight for the south edge
    GameFixture f({a, a});
    StartRound(f);
    PlayerCar* player = f.player();
    // The controller lets go of the player's car first, and the round manager acts on that in the
    // following frame. That is why the state is still playing right after this wait and the result
    // needs one more Frame().
    ASSERT_TRUE(f.RunUntil([&] { return f.controller()->playerCar == nullptr; }, 20.0));
    EXPECT_EQ(f.gm->gameState, GameStatePlaying);
    f.Frame();
    EXPECT_EQ(f.gm->gameState, GameStateResult);
    EXPECT_EQ(std::count(f.statesSeen.begin(), f.statesSeen.end(), GameStateVictory), 0);
    EXPECT_EQ(f.save->playerLevel, 1);
    // The player is already out of the list, so the rank is the number of cars still driving plus
    // one: with both others left it is third place.
    EXPECT_EQ(f.gm->GetRank(), int(f.controller()->cars.size()) + 1);
    (void)player;
}

TEST(RoundLoop, LevelRisesByOneOnAWinAndStopsAtTheLast) {
    struct Case {
        int before;
        int after;
    };
    // Level 35 is the last and stays. A stored level beyond it, here the largest int, is neither
    // raised, which would overflow, nor pulled back down to 35.
    for (const Case k : {Case{5, 6}, Case{6, 7}, Case{35, 35}, Case{INT_MAX, INT_MAX}}) {
        GameFixture f;
        // The level is saved before the round starts, and the win then adds to this value instead
        // of the default one.
        f.save->SavePlayerLevel(k.before);
        StartRound(f);
        f.gm->DebugVictory();
        ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
        EXPECT_EQ(f.save->playerLevel, k.after) << k.before;
    }
}

// The overlay's alert box, where the next lobby greets a new grade.
engine::Node* AddAlertBox(GameFixture& f) {
    // Only the parts that the greeting needs are built here, all as children of the main scene,
    // which outlives the arenas that are swapped between rounds.
    engine::Node* hudNode = f.mainScene->CreateChild("hud");
    auto* hud = hudNode->AddComponent<HUDUI>();
    hud->eventsystem = f.mainScene->CreateChild("EventSystem");
    hud->waitingObj = hudNode->CreateChild("Waiting");
    hud->successObj = hudNode->CreateChild("Success");
    hud->failObj = hudNode->CreateChild("Fail");
    hud->alertObj = hudNode->CreateChild("Alert");
    hud->alertContentObj = hud->alertObj->CreateChild("Content");
    hud->alertContentObj->AddComponent<engine::Text>();
    // The overlay starts hidden, so the alert can't count as shown in the hierarchy until the
    // interface switches its parent on.
    hudNode->SetActive(false);
    f.ui->hud = hudNode;
    return hud->alertObj.get();
}

TEST(RoundLoop, NextLobbyGreetsANewGradeOnlyAfterAWinThatReachedIt) {
    struct Case {
        int before;
        bool alert;
    };
    // Winning at 5 reaches level 6, which opens a new grade. Winning at 6 reaches 7 within the
    // same grade, and winning at 35 raises nothing, so neither of them brings a greeting.
    for (const Case k : {Case{5, true}, Case{6, false}, Case{35, false}}) {
        GameFixture f;
        engine::Node* alert = AddAlertBox(f);
        f.save->SavePlayerLevel(k.before);
        StartRound(f);
        f.gm->DebugVictory();
        ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
        EXPECT_FALSE(alert->activeInHierarchy()) << "the alert waits for the lobby";
        f.PressContinue();
        ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateWaiting; }, 5.0));
        // The greeting is checked a frame after the lobby state appears, which leaves the
        // interface time to put it up.
        f.Frame();
        EXPECT_EQ(alert->activeInHierarchy(), k.alert) << "won at level " << k.before;
        if (k.alert) {
            EXPECT_EQ(alert->Find("Content")->GetComponent<engine::Text>()->text,
                      "You Reached New Ranking Level!\n" + CarLevelItem::GetCarLevel(k.before + 1)->grade);
        }
    }
}

TEST(RoundLoop, NextArenaNeverRepeatsWithTwoOrMoreAndStaysWithOne) {
    for (size_t arenas : {1u, 3u}) {
        ArenaShape a;
        a.placeholders = {{-3.f, 0.f, 3.f}};
        GameFixture f(std::vector<ArenaShape>(arenas, a));
        // Six rounds in one fixture, because the next arena is drawn at random and a single round
        // could differ from the last by luck.
        for (int round = 0; round < 6; ++round) {
            const int before = f.save->scenesIndex;
            StartRound(f);
            f.gm->DebugVictory();
            ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
            if (arenas == 1) EXPECT_EQ(f.save->scenesIndex, before);
            else EXPECT_NE(f.save->scenesIndex, before) << "round " << round;
            f.PressContinue();
            ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateWaiting; }, 5.0));
            // The index saved with the result must be the arena that the next lobby really builds,
            // not just a different number.
            EXPECT_EQ(f.gm->sceneForTests()->name(), "Arena" + std::to_string(f.save->scenesIndex));
        }
    }
}

#if GTEST_HAS_DEATH_TEST   // needs fork(): not in the browser build
// The process dies while a won round's result is written, at each commit in
// turn: the next start finds the new arena and the new level together or neither.
TEST(RoundLoop, AWonRoundIsStoredWhollyOrNotAtAllWhenTheProcessDiesWritingIt) {
    // The round's nav workers do not survive a bare fork: the child starts the
    // test afresh, and finds the folder the parent reads in its environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The restarted child inherits the variable and so keeps the parent's folder. Without this
    // check it would make a folder of its own and the parent would read a store the child never
    // touched.
    if (!std::getenv("SD_CRASH_TEST_DIR"))
        setenv("SD_CRASH_TEST_DIR", testing_support::FreshTempDir("sdcrash").c_str(), 1);
    const std::filesystem::path base = std::getenv("SD_CRASH_TEST_DIR");
    for (int commit : {1, 2, 3}) {
        testing_support::FaultyDisk disk;   // before the store opens, so it opens through it
        GameFixture f;
        const std::filesystem::path dir = base / std::to_string(commit);
        std::filesystem::remove_all(dir);
        engine::PreferenceStore::OpenShared(dir);   // the manager's fields are the defaults either way
        StartRound(f);
        // Read before the child is started: parent and child both begin from the defaults, so this
        // is also the arena the dying process was in.
        const int arena = f.save->scenesIndex;
        // The block ends by killing itself, so a save that needs fewer commits than the number
        // asked for still ends with the same signal, and the checks below then expect to find it
        // stored.
        EXPECT_EXIT(
            {
                disk.DieAtCommit(commit);
                f.gm->DebugVictory();
                f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0);
                std::raise(SIGKILL);
            },
            testing::KilledBySignal(SIGKILL), "");
        // The store is opened afresh from its path, because the child cleared the folder and wrote
        // a file of its own there; the parent's shared store doesn't show what the child left
        // behind.
        engine::PreferenceStore after(dir / "prefs.sqlite3");
        const bool arenaStored = after.GetInt("scenesIndex") != arena;
        // A missing level reads as 1, the level before the win, so only a stored 2 counts as the
        // win having been written.
        const bool levelStored = after.GetInt("playerCarLevel", 1) == 2;
        EXPECT_EQ(arenaStored, levelStored) << "died writing commit " << commit;
        // Arena and level go into the first commit together. Dying at commit 1 leaves neither,
        // while dying at commit 2 or 3 finds both.
        EXPECT_EQ(levelStored, commit > 1) << "died writing commit " << commit;
    }
    std::filesystem::remove_all(base);
    // Cleared so that a repeated run in the same process makes a new folder instead of using the
    // one just removed.
    unsetenv("SD_CRASH_TEST_DIR");
}
#endif

TEST(RoundLoop, KillsAreAddedEveryRound) {
    GameFixture f;
    f.save->SaveKillCount(10);
    StartRound(f);
    f.gm->DebugVictory();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
    // Compared with the round's own count, so the test holds however many cars the player happened
    // to knock out.
    EXPECT_EQ(f.save->killCount, 10 + f.gm->GetKillNum());
}

TEST(RoundLoop, PlayTwiceStartsOneRoundAndSteeringAfterTheEndIsIgnored) {
    GameFixture f;
    f.PressPlay();
    // The second press comes before a frame has run, when the first has not yet been acted on.
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    EXPECT_TRUE(f.ui->hasReady) << "only the next lobby clears it";
    f.gm->DebugVictory();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateVictory; }, 20.0));
    const float heading = f.player()->node().eulerAngles().y;
    // Two different directions are tried, so at least one of them would turn the car whichever way
    // it was heading.
    f.gm->RotatePlayerCar({1.f, 0.f, 0.f});
    f.gm->RotatePlayerCar({0.f, -1.f, 0.f});
    EXPECT_FLOAT_EQ(f.player()->node().eulerAngles().y, heading);
}

TEST(RoundLoop, DebugReloadFromEveryStepReturnsToANewLobby) {
    for (GameState at : {GameStateWaiting, GameStateReadying, GameStatePlaying, GameStateVictory, GameStateResult}) {
        GameFixture f;
        if (at != GameStateWaiting) {
            f.PressPlay();
            // This relies on the order of the GameState values: victory and result come after
            // playing and need a forced win, while readying and playing arrive by themselves after
            // the press.
            if (at >= GameStateVictory) {
                ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
                f.gm->DebugVictory();
            }
            ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == at; }, 20.0)) << at;
        }
        engine::Node* before = f.gm->sceneForTests();
        f.gm->DebugReload();
        EXPECT_EQ(f.gm->gameState, GameStateWaiting) << at;
        EXPECT_NE(f.gm->sceneForTests(), before) << at;
        EXPECT_FALSE(f.ui->hasReady);
        EXPECT_FALSE(f.gm->victoryCm->activeSelf()) << "the victory camera went with the step, from " << at;
        // Nobody presses play during these five seconds, so a countdown or victory step left over
        // from the old round would give itself away by changing the state.
        f.Seconds(5.0);
        EXPECT_EQ(f.gm->gameState, GameStateWaiting) << "an earlier step went on running after a reload from " << at;
    }
}

// --- the arena mode -----------------------------------------------------------------------

void StartArenaRound(GameFixture& f, int playerLives = 1) {
    // Mode, clock and lives are all in place before hasReady goes up, because the round starts
    // from that flag and would otherwise begin with the old settings.
    f.gm->gameMode = GameModeArena1;
    f.gm->leftTime = GameConfig::arenaTime;
    f.gm->SetPlayerLeftLife(playerLives);
    f.ui->hasReady = true;
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
}

TEST(ArenaRound, TimeRunsOutAfterSixtySecondsWithoutAWin) {
    ArenaShape a;
    a.halfSize = 10.f;
    a.placeholders = {{-6.f, 0.f, 6.f}, {6.f, 0.f, 6.f}};
    GameFixture f({a, a});
    f.gm->mapScaleRate = 0.f;   // a scene may keep its island whole
    // A whole island, a player steered back to the middle and five lives keep the round from
    // ending early, so that the clock is what ends it.
    f.steerPlayerHome = true;
    StartArenaRound(f, 5);
    const double start = f.world.time();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 90.0));
    // The result state alone would not tell why the round ended; without this check the timing
    // below could be measuring a round cut short by the cars falling out.
    ASSERT_TRUE(f.gm->timeUp) << "the field thinned out before the time ran out";
    EXPECT_EQ(f.gm->leftTime, 0);
    EXPECT_NEAR(f.world.time() - start, 60.0, 1.5);
    EXPECT_EQ(std::count(f.statesSeen.begin(), f.statesSeen.end(), GameStateVictory), 0);
    EXPECT_EQ(f.save->playerLevel, 1) << "time up with others left is no win";
}

TEST(ArenaRound, CarWithTwoLivesRevivesLandsAndShovesCarsWithinReach) {
    ArenaShape a;
    a.placeholders = {{-4.f, 0.f, 4.f}, {4.f, 0.f, 4.f}, {0.f, 0.f, 4.f}};
    GameFixture f({a, a});
    StartArenaRound(f, 3);
    f.player()->disableAuto = true;   // the player waits at the start
    f.Seconds(0.5);
    std::vector<Car*> cars = CarsOf(f.controller());
    Car* reviver = cars[0];
    Car* near = cars[1];
    Car* far = cars[2];
    // With two lives the exit costs one and leads to a revival; with one it would be final, as the
    // last test shows.
    reviver->leftLife = 2;
    reviver->CarWillExit();
    ASSERT_TRUE(f.RunUntil([&] { return reviver->waitingRevive; }, 5.0)) << "drowned and waiting";
    EXPECT_EQ(f.controller()->cars.size(), 4u) << "a waiting car stays in the round";
    // The landing point is set during the wait, so the distances of the witnesses can be measured
    // from the origin.
    reviver->revivePosition = {0.f, 0.f, 0.f};
    ASSERT_TRUE(f.RunUntil([&] { return !reviver->waitingRevive; }, 3.5));
    EXPECT_EQ(reviver->leftLife, 1);
    EXPECT_FALSE(reviver->willDie);
    EXPECT_FLOAT_EQ(reviver->currentSpeed, 0.f);

    // Hold the two witnesses, and the player, still where the landing will find them.
    for (Car* c : {near, far, static_cast<Car*>(f.player())}) c->disableAuto = true;
    // Run before each frame of the drop: it undoes any drift and clears earlier collision marks
    // and speeds, so whatever is found afterwards comes from the landing alone. The player is
    // parked five units away, out of reach.
    auto place = [&] {
        near->node().SetPosition({3.8f, 0.f, 0.f});
        far->node().SetPosition({-3.9f, 0.f, 0.f});
        f.player()->node().SetPosition({0.f, 0.f, -5.f});
        near->lastCollisionCar.reset();
        far->lastCollisionCar.reset();
        for (Car* c : {near, far, static_cast<Car*>(f.player())})
            c->node().GetComponent<engine::RigidBody>()->SetVelocity({0.f, 0.f, 0.f});
    };
    // While the car drops its body is only a trigger and passes through others; turning solid
    // again marks the landing.
    auto landed = [&] {
        return !reviver->carCollider->Find("Body")->GetComponent<engine::CapsuleCollider>()->isTrigger();
    };
    ASSERT_TRUE(f.RunUntil(
        [&] {
            // The landing is tested before the cars are put back. In the other order, place()
            // would wipe the shove and the collision mark in the very frame they appear.
            if (landed()) return true;
            place();
            return false;
        },
        1.0))
        << "the body is solid again on landing";
    EXPECT_NEAR(reviver->node().position().y, 0.f, 0.05f) << "the body waits at the point while the model drops";
    EXPECT_EQ(near->lastCollisionCar.get(), &reviver->node()) << "3.8 units: within the squared range 15";
    EXPECT_GT(glm::length(near->node().GetComponent<engine::RigidBody>()->velocity()), 9.f);
    // The reach is compared squared: 3.8 gives 14.44 and lies within 15, while 3.9 gives 15.21 and
    // lies outside.
    EXPECT_EQ(far->lastCollisionCar.get(), nullptr) << "3.9 units: out of reach";

    const int before = reviver->scoreNumber;
    near->CarWillExit();
    // The reviver takes over the victim's score plus one for the kill: a victim with 2 points
    // raises it by 3.
    EXPECT_EQ(reviver->scoreNumber, before + near->scoreNumber + 1) << "the shoved car credits the reviver";
}

TEST(ArenaRound, LastLifeIsFinalAndTheNodeGoesTwoSecondsLater) {
    GameFixture f;
    StartArenaRound(f);
    f.Seconds(0.5);
    Car* victim = CarsOf(f.controller())[0];
    victim->leftLife = 1;
    // The handle turns empty when the node is destroyed, so it can be asked safely later, when the
    // plain victim pointer may no longer be used.
    engine::NodeHandle node = &victim->node();
    victim->CarWillExit();
    ASSERT_TRUE(f.RunUntil([&] { return f.controller()->cars.size() == 3u; }, 5.0));
    // The two waits bracket the delay, counted from the car leaving the list: the node is still
    // there after 1.9 seconds and gone after 2.1.
    f.Seconds(1.9);
    EXPECT_TRUE(node);
    f.Seconds(0.2);
    EXPECT_FALSE(node);
}

}   // namespace
