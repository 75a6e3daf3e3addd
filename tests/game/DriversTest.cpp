// The computer-driven car's decisions and the player's steering, camera and kill tip.
#include <cmath>

#include <gtest/gtest.h>

#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Space.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "game/AICar.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/PlayerCar.h"
#include "ui/UIManager.h"

namespace {

using game_test::ArenaShape;
using game_test::GameFixture;

AICar* Ai(GameFixture& f, size_t i) { return f.controller()->cars[i]->GetComponent<AICar>(); }

// Goes through the play button and waits out the countdown. A timeout ends this helper and not its
// caller, which then runs on outside the playing state.
void StartRound(GameFixture& f) {
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
}

// --- the computer-driven car -----------------------------------------------------------------

TEST(AICar, ChaseProbabilityFollowsThePlayersLevel) {
    struct Case {
        int level;
        float probability;
    };
    // Both values fit 0.08 + 0.02 x level: 0.08 + 0.02 = 0.1 for level 1 and 0.08 + 0.7 = 0.78 for
    // level 35.
    for (const Case k : {Case{1, 0.1f}, Case{35, 0.78f}}) {
        GameFixture f;
        f.save->SavePlayerLevel(k.level);
        StartRound(f);
        EXPECT_NEAR(Ai(f, 0)->aiFollowProbability, k.probability, 1e-6f) << k.level;
        const float t = Ai(f, 0)->nextAiFollowTime;
        // The time is drawn from 2, 3 and 4; small whole numbers are exact as floats, so == needs
        // no tolerance.
        EXPECT_TRUE(t == 2.f || t == 3.f || t == 4.f) << t;
        EXPECT_TRUE(Ai(f, 0)->leftLife == 1 || Ai(f, 0)->leftLife == 2);
    }
}

// Follows the opponents through the start. During the countdown they appear with their agents off,
// and the first step of play, not the change of state itself, switches an agent on; that is why
// the test polls for it.
TEST(AICar, DrivesThroughItsAgentOnceThePlayStarts) {
    GameFixture f;
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateReadying; }, 2.0));
    f.Seconds(2.0);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(f.controller()->cars[i]->activeSelf()) << "active within 1.9 s of the countdown";
        EXPECT_FALSE(Ai(f, i)->navAgent->enabled()) << "no driving during the countdown";
    }
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 2.0));
    const glm::vec3 before = f.controller()->cars[0]->position();
    AICar* ai = Ai(f, 0);
    ASSERT_TRUE(f.RunUntil([&] { return ai->navAgent->enabled(); }, 0.5))
        << "the first step of play switches the agent on";
    EXPECT_FLOAT_EQ(ai->navAgent->acceleration, 800.f);
    EXPECT_FLOAT_EQ(ai->navAgent->angularSpeed, 400.f);
    f.Seconds(1.5);
    // The distance is a straight line from where the car stood when play began, so a car that
    // merely spun on the spot would fail.
    EXPECT_GT(glm::length(f.controller()->cars[0]->position() - before), 1.f);
}

// A decision is due when a chase has run its time; with four live cars no
// hunt is forced, so the plan that comes out is the draw alone.
TEST(AICar, ShareOfDecisionsThatChaseFollowsTheLevel) {
    struct Case {
        int level;
        int chases;
    };
    // 1000 decisions at 0.1 and 0.78 give 100 and 780 chases on average. The random spread is
    // about 9 and 13, so 45 either way is more than three times as wide.
    for (const Case k : {Case{1, 100}, Case{35, 780}}) {
        GameFixture f;
        f.save->SavePlayerLevel(k.level);
        StartRound(f);
        AICar* ai = Ai(f, 0);
        ASSERT_EQ(f.controller()->LiveCarCount(), 4);
        int chases = 0;
        for (int i = 0; i < 1000; ++i) {
            // A push earlier in the round could have left driving paused, and a paused car might
            // not decide, so the flag is cleared each time.
            ai->disableAuto = false;
            ai->nextAiMoveType = AICarMoveTypeFollow;
            ai->target = f.controller()->playerCar;
            ai->aiFollowTime = ai->nextAiFollowTime;
            // The step is called directly, with no physics step in between, so the cars stay put
            // and all four remain alive through the 1000 decisions. The cast reaches the method
            // through the base class.
            static_cast<engine::Behaviour*>(ai)->FixedUpdate();
            chases += ai->nextAiMoveType == AICarMoveTypeFollow;
            ASSERT_TRUE(ai->nextAiMoveType == AICarMoveTypeRotate || ai->target) << "a chase has a victim";
        }
        EXPECT_NEAR(chases, k.chases, 45) << "level " << k.level;
    }
}

TEST(AICar, WhenTheArenaTimeIsUpEveryOpponentStandsStillWithItsAgentOff) {
    GameFixture f;
    f.gm->gameMode = GameModeArena1;
    f.gm->leftTime = 1;
    f.gm->SetPlayerLeftLife(1);
    f.ui->hasReady = true;
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->timeUp; }, 2.0));
    f.Seconds(1.0);
    for (size_t i = 0; i < 3; ++i) {
        AICar* ai = Ai(f, i);
        // A car that went over the edge is still falling or drowning, so standing still is not
        // asked of it.
        if (ai->willDie) continue;
        EXPECT_FALSE(ai->navAgent->enabled()) << i;
        EXPECT_NEAR(glm::length(ai->node().GetComponent<engine::RigidBody>()->velocity()), 0.f, 1e-4f) << i;
    }
}

// About half of the drivers wear the player's flag, and their record keeps
// the player's country from then on; without that flag nobody changes.
TEST(AICar, AboutHalfTheFieldWearsThePlayersFlagWhenThereIsOne) {
    ArenaShape a;   // a ring wide enough that no two cars touch whatever their headings
    a.halfSize = 8.f;
    // Nine cars 40 degrees apart at 5.5 from the middle leave 2 x 5.5 x sin 20, about 3.8, between
    // neighbours, and 5.5 to the player in the middle.
    for (int i = 0; i < 9; ++i) a.placeholders.push_back(5.5f * engine::HeadingDirection(40.f * float(i)));
    a.playerStart = {0.f, 0.f, 0.f};
    auto flag = std::make_shared<engine::Sprite>();
    // The path ends in the country code, so registering this sprite gives code 86 a flag. The cars
    // are later checked for this very pointer, not for a picture that looks the same.
    flag->path = "UI/Guoqi/86";
    engine::Resources::RegisterSprite(flag->path, flag);
    int switched = 0, others = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        GameFixture f({a}, seed);
        std::vector<int> before;
        // Noted before the round starts, because the flags change on the way into play.
        for (size_t i = 0; i < 9; ++i) before.push_back(Ai(f, i)->carInfoItem->Country);
        StartRound(f);
        for (size_t i = 0; i < 9; ++i) {
            AICar* ai = Ai(f, i);
            const bool wearsPlayers = ai->countryNode->GetComponent<engine::SpriteRenderer>()->sprite == flag;
            EXPECT_EQ(wearsPlayers, ai->carInfoItem->Country == 86) << "the flag shown is the record's";
            // A driver who had 86 from the start cannot show whether it switched, so it is left
            // out of both counts.
            if (before[i] == 86) continue;
            ++others;
            switched += ai->carInfoItem->Country == 86;
        }
    }
    // The division is in whole numbers: with all 27 drivers counted the bounds are 5 and 21, so 6
    // to 20 switches pass.
    EXPECT_GT(switched, others / 5) << switched << " of " << others;
    EXPECT_LT(switched, others * 4 / 5) << switched << " of " << others;

    GameFixture f({a}, 4);
    f.gm->PlayerCountryCode = 999;   // no flag for that code
    std::vector<int> before;
    for (size_t i = 0; i < 9; ++i) before.push_back(Ai(f, i)->carInfoItem->Country);
    StartRound(f);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Ai(f, i)->carInfoItem->Country, before[i]);
}

TEST(AICar, WithThreeLiveCarsAWandererHuntsAtOnce) {
    ArenaShape a;
    a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}};
    GameFixture f({a, a});
    // At level 1 a free draw chases one time in ten, so a hunt right after the start points to the
    // rule for few cars and not to luck.
    f.save->SavePlayerLevel(1);
    StartRound(f);
    f.Frame();
    AICar* ai = Ai(f, 0);
    EXPECT_EQ(ai->nextAiMoveType, AICarMoveTypeFollow) << "three live cars: hunt";
    ASSERT_TRUE(ai->target);
    EXPECT_NE(ai->target.get(), &ai->node());
}

// A contact from the player's car, delivered as the physics would.
void BumpedByPlayer(GameFixture& f, AICar* ai) {
    engine::ContactEvent e;
    e.other = f.controller()->playerCar.get();
    static_cast<engine::Behaviour*>(ai)->OnContactBegin(e);
}

// A flight shows as an emptied target, so the target is set again before each bump. If fleeing
// were possible in the duel, 50 bumps without one would have a chance of 0.6 to the power 50, next
// to nothing.
TEST(AICar, FinalDuelNeverFleesOtherwiseFleesFourTimesInTen) {
    {
        ArenaShape a;
        a.placeholders = {{-3.f, 0.f, 3.f}};
        GameFixture f({a, a});
        StartRound(f);
        AICar* ai = Ai(f, 0);
        for (int i = 0; i < 50; ++i) {
            ai->target = f.controller()->playerCar;
            BumpedByPlayer(f, ai);
            ASSERT_TRUE(ai->target) << "duel with the living player: no flight";
        }
    }
    {
        GameFixture f;
        StartRound(f);
        AICar* ai = Ai(f, 0);
        int fled = 0;
        for (int i = 0; i < 200; ++i) {
            ai->target = f.controller()->playerCar;
            BumpedByPlayer(f, ai);
            fled += ai->target == nullptr;
        }
        // 200 bumps at 0.4 give 80 flights on average with a spread of about 7; the bounds lie 25
        // away on each side.
        EXPECT_GT(fled, 55);
        EXPECT_LT(fled, 105);
        EXPECT_FALSE(ai->navAgent->enabled()) << "a push stops the agent";
        EXPECT_FLOAT_EQ(ai->navAgent->speed, 0.f);
    }
}

TEST(AICar, NamePlateFacesTheCameraAndKeepsItsSize) {
    GameFixture f;
    StartRound(f);
    AICar* ai = Ai(f, 0);
    // At car scale 1 the plate's local size of 0.5 is also its size in the world. The 130 degrees
    // of yaw are what the plate has to turn back within the frame.
    ai->node().SetLocalScale(glm::vec3(1.f));
    ai->node().SetLocalEulerAngles({0.f, 130.f, 0.f});
    f.Frame();
    engine::Node* plate = ai->infoNode.get();
    const engine::Camera* cam = engine::Camera::main();
    const glm::vec3 world = engine::QuatToEuler(plate->rotation());
    EXPECT_NEAR(world.x, engine::QuatToEuler(cam->node().rotation()).x, 0.05f);
    EXPECT_NEAR(std::fmod(world.y + 360.f, 360.f) < 180.f ? world.y : world.y - 360.f, 0.f, 0.05f)
        << "no yaw in the world";
    EXPECT_FLOAT_EQ(plate->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(plate->localPosition().y, 1.4f);
    EXPECT_EQ(ai->nameNode->GetComponent<engine::TextMesh3D>()->text, ai->carInfoItem->Name);
}

// --- the player's car ------------------------------------------------------------------------

TEST(PlayerCar, DragDirectionSetsTheHeading) {
    GameFixture f;
    StartRound(f);
    PlayerCar* p = f.player();
    struct Case {
        glm::vec3 d;
        float heading;
    };
    // Headings run clockwise from up. A level drag to the right gives 0 because it changes nothing
    // and the car was just set to 0. The slightest y is enough to make a sideways drag count: -1
    // with -0.0001 gives 270.
    for (const Case k : {Case{{0.f, 1.f, 0.f}, 0.f}, Case{{1.f, 0.f, 0.f}, 0.f}, Case{{1.f, 1.f, 0.f}, 45.f},
                         Case{{0.f, -1.f, 0.f}, 180.f}, Case{{-1.f, -0.0001f, 0.f}, 270.f}}) {
        p->node().SetEulerAngles({0.f, 0.f, 0.f});
        p->DoRotate(k.d);
        EXPECT_NEAR(p->node().eulerAngles().y, k.heading, 0.05f) << k.d.x << "," << k.d.y;
    }
    // The heading is set by hand and no drag follows, so the velocity read below comes from the
    // car's own driving along it.
    p->node().SetEulerAngles({0.f, 90.f, 0.f});
    f.Seconds(0.2);
    const glm::vec3 v = p->node().GetComponent<engine::RigidBody>()->velocity();
    EXPECT_NEAR(v.z, 0.f, 0.05f);
    EXPECT_GT(v.x, 1.f) << "drives along heading 90";
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
}

TEST(PlayerCar, LobbySpinStopsWhileDraggedAndResumesAfter) {
    GameFixture f;
    PlayerCar* p = f.player();
    const float h0 = p->node().eulerAngles().y;
    f.Seconds(0.5);
    // One frame is one degree of spin, so 1.5 leaves room for a frame more or less. DeltaAngle
    // keeps the difference right when the heading passes 360.
    EXPECT_NEAR(engine::DeltaAngle(h0, p->node().eulerAngles().y), 30.f, 1.5f) << "60 degrees a second";
    f.gm->RotatePlayerCar({0.f, -1.f, 0.f});
    // The drag has not been ended yet, so half a second more leaves the heading at 180; once it
    // ends, 180 + 30 = 210.
    f.Seconds(0.5);
    EXPECT_NEAR(p->node().eulerAngles().y, 180.f, 0.05f);
    f.gm->RotateEndPlayerCar();
    f.Seconds(0.5);
    EXPECT_NEAR(p->node().eulerAngles().y, 210.f, 1.5f);
}

TEST(PlayerCar, CountdownSwingsTheCameraToThePlayViewAndPlayFollows) {
    GameFixture f;
    PlayerCar* p = f.player();
    engine::Node* cam = &engine::Camera::main()->node();
    const glm::vec3 car = p->node().position();
    EXPECT_NEAR(cam->position().y, 5.f, 1e-4f) << "lobby close view";
    EXPECT_NEAR(cam->position().z, car.z - 5.f * std::tan(glm::radians(56.f)) + 2.f, 1e-3f);
    StartRound(f);
    f.Frame();
    const glm::vec3 expected = car + p->offsetForTests();
    EXPECT_NEAR(p->offsetForTests().y, 40.f, 1e-3f);
    // 40 x tan 24 is about 17.81, and less 2 that puts the camera 15.81 behind the car. Tilted 66
    // degrees down, which is 24 from the vertical, the view meets the ground 2 units ahead of the
    // car.
    EXPECT_NEAR(p->offsetForTests().z, -40.f * std::tan(glm::radians(24.f)) + 2.f, 1e-3f);
    EXPECT_NEAR(glm::length(cam->position() - (p->node().position() + p->offsetForTests())), 0.f, 1e-3f);
    (void)expected;
    EXPECT_NEAR(cam->eulerAngles().x, 66.f, 0.05f);
}

TEST(PlayerCar, FinalDeathSwingsTheCameraToTheIslandOverview) {
    GameFixture f;
    StartRound(f);
    PlayerCar* p = f.player();
    engine::Node* cam = &engine::Camera::main()->node();
    // The fall is started by hand, with no drive to the edge. The controller's reference to the
    // car turns null once the car is gone, and the swing is timed from there.
    p->CarWillExit();
    ASSERT_TRUE(f.RunUntil([&] { return f.controller()->playerCar == nullptr; }, 5.0)) << "drowned for good";
    const glm::vec3 fellAt = cam->position();
    f.Seconds(1.55);
    // 35 x tan 24 is about 15.58, so the camera ends about 13.58 behind the middle of the island.
    const glm::vec3 overview{0.f, 35.f, -35.f * std::tan(glm::radians(24.f)) + 2.f};
    EXPECT_NEAR(glm::length(cam->position() - overview), 0.f, 1e-3f) << "aimed at (0, 0, 2) from 35 up";
    EXPECT_GT(glm::length(fellAt - overview), 1.f) << "it moved there";
    EXPECT_NEAR(cam->eulerAngles().x, 66.f, 0.05f);
}

TEST(PlayerCar, KillTipShowsThePointsAndHidesTwoSecondsAfterTheLatestKill) {
    for (GameMode mode : {GameModeNormal, GameModeArena1}) {
        GameFixture f;
        StartRound(f);
        f.gm->gameMode = mode;
        PlayerCar* p = f.player();
        f.controller()->cars[0]->SetActive(true);
        AICar* victim = Ai(f, 0);
        victim->scoreNumber = 2;
        victim->lastCollisionCar = &p->node();
        victim->CarWillExit();
        engine::Node* tip = p->killTipNode.get();
        ASSERT_TRUE(tip->activeSelf());
        // The victim had 2 points: in the normal mode the kill brings 2 + 1, in the arena a flat
        // 1. The kill count below goes up by one in both modes.
        EXPECT_EQ(tip->GetComponent<engine::TextMesh3D>()->text, mode == GameModeArena1 ? "+1" : "+3");
        EXPECT_EQ(f.gm->GetKillNum(), 1);
        f.Seconds(1.5);
        AICar* second = Ai(f, 1);
        second->lastCollisionCar = &p->node();
        second->CarWillExit();
        // The second kill comes at 1.5 s, so the tip should stay until 3.5; it is looked at near
        // 3.4 and 3.6. Counted from the first kill it would be gone at 2.
        f.Seconds(1.9);
        EXPECT_TRUE(tip->activeSelf()) << "2 s from the second kill, not the first";
        f.Seconds(0.2);
        EXPECT_FALSE(tip->activeSelf());
        EXPECT_EQ(f.gm->GetKillNum(), 2);
    }
}

TEST(PlayerCar, LobbyArrowsStepOnlyThroughCarsThePlayerMayUse) {
    GameFixture f;   // level 1, nothing bought: of the lobby's models 1 to 12 only 1, 11 and 12 are free
    auto walk = [&](int from, bool next, int steps) {
        f.save->SavePlayerCarID(from);
        std::vector<int> ids;
        for (int i = 0; i < steps; ++i) {
            f.gm->ChangePlayerCarSkin(next);
            ids.push_back(f.save->playerCarID);
        }
        return ids;
    };
    // Forward from 1 the step skips 2 to 10, visits 11 and 12 and wraps to 1; backward it wraps
    // from 1 to 12.
    EXPECT_EQ(walk(1, true, 4), (std::vector<int>{11, 12, 1, 11}));
    EXPECT_EQ(walk(1, false, 3), (std::vector<int>{12, 11, 1}));

    // A car bought or opened by level joins the walk at the next step, with no reload in between.
    f.save->BuyCar(5, 0);
    EXPECT_EQ(walk(1, true, 3), (std::vector<int>{5, 11, 12}));
    f.save->SavePlayerLevel(6);   // car 9 opens at Silver 5
    EXPECT_EQ(walk(5, true, 1), (std::vector<int>{9}));

    // From a garage car above the lobby's: forward wraps to the first, back
    // goes down to the next car the player may use (13 is free).
    EXPECT_EQ(walk(20, true, 1), (std::vector<int>{1}));
    EXPECT_EQ(walk(20, false, 1), (std::vector<int>{13}));
    EXPECT_EQ(f.player()->carModelID, 13);
}

TEST(PlayerCar, KillerNameIsRecordedWhenThePlayerFalls) {
    GameFixture f;
    StartRound(f);
    PlayerCar* p = f.player();
    f.controller()->cars[0]->SetActive(true);
    p->lastCollisionCar = f.controller()->cars[0];
    p->CarWillExit();
    ASSERT_NE(f.gm->GetKillerName(), nullptr);
    EXPECT_EQ(*f.gm->GetKillerName(), Ai(f, 0)->carInfoItem->Name);
}

}   // namespace

namespace {

TEST(PlayerCar, WaitingForRevivalShowsTheMarkerAndComesBackWhereItFellWithoutATouch) {
    GameFixture f;
    PlayerCar* p = f.PlayerAwaitingRevival(2, GameConfig::arenaTime);
    ASSERT_NE(p, nullptr);
    engine::Node* marker = p->reviveMarkerForTests();
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->localScale().x, 15.f / 20.f);
    const glm::vec3 chosen = p->revivePosition;
    engine::Node* cam = &engine::Camera::main()->node();
    EXPECT_NEAR(cam->position().x, chosen.x, 1e-3f);
    EXPECT_NEAR(cam->position().y, 40.f, 1e-3f);
    // This view is centred on the revival point itself, without the 2 units ahead used while
    // following: 40 x tan 24 puts the camera 17.81 behind it.
    EXPECT_NEAR(cam->position().z, chosen.z - 40.f * std::tan(glm::radians(24.f)), 1e-3f);

    // No pointer is pushed, so the wait has to end by itself within 3.5 s. The player began with 2
    // lives and the revival leaves 1.
    ASSERT_TRUE(f.RunUntil([&] { return !p->waitingRevive; }, 3.5));
    EXPECT_NEAR(p->node().position().x, chosen.x, 1e-3f);
    EXPECT_NEAR(p->node().position().z, chosen.z, 1e-3f);
    EXPECT_EQ(f.gm->PlayerLeftLife(), 1);
    f.Frame();
    EXPECT_EQ(p->reviveMarkerForTests(), nullptr);
    EXPECT_NEAR(p->offsetForTests().y + p->node().position().y, 40.f, 1e-3f) << "back to the follow view";
}

}   // namespace

namespace {

TEST(PlayerCar, KillTipKeepsItsSizeAndFacesTheCameraWhenTheCarHasGrown) {
    GameFixture f;
    StartRound(f);
    PlayerCar* p = f.player();
    p->node().SetLocalScale(glm::vec3(2.f));
    p->node().SetEulerAngles({0.f, 135.f, 0.f});
    // Size and angle are corrected during a frame, so one has to pass after the car is changed. At
    // car scale 2 the tip's own scale must make up for the growth to stay at 0.05 in the world.
    f.Frame();
    engine::Node* tip = p->killTipNode.get();
    EXPECT_NEAR(tip->lossyScale().x, 0.05f, 1e-6f);
    EXPECT_NEAR(tip->lossyScale().y, 0.05f, 1e-6f);
    const glm::vec3 world = engine::QuatToEuler(tip->rotation());
    EXPECT_NEAR(world.x, engine::Camera::main()->node().eulerAngles().x, 0.05f);
    EXPECT_NEAR(engine::DeltaAngle(0.f, world.y), 0.f, 0.05f) << "no yaw in the world, whatever the car's heading";
}

// The player's car waits for revival; a finger pans the camera, and with it
// the revival point, but never past the bounds of the island's view.
TEST(PlayerCar, RevivePanStopsAtTheBoundsButKeepsFollowingTheFinger) {
    GameFixture f;
    PlayerCar* p = f.PlayerAwaitingRevival(2, GameConfig::arenaTime);
    ASSERT_NE(p, nullptr);
    engine::Node* cam = &engine::Camera::main()->node();
    // This leaves 1.5 to the bound, close enough for a drag of 300 pixels to cross it.
    cam->SetPosition({18.5f, 40.f, cam->position().z});   // r is 20 on a small island (Ocean scale below 7)

    engine::Input& input = engine::Input::Of(f.world);
    const glm::vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    input.PushPointer(3, engine::PointerEvent::Down, centre);
    f.Frame();
    const glm::vec3 held = cam->position();
    const glm::vec3 chosen = p->revivePosition;
    input.PushPointer(3, engine::PointerEvent::Move, centre + glm::vec2(300.f, 0.f));
    f.Frame();
    // A move that would cross the bound is dropped whole, not cut short to end at 20.
    EXPECT_EQ(cam->position(), held) << "that move would carry the camera past x = 20";
    EXPECT_EQ(p->revivePosition, chosen);

    // 280 is 20 short of the finger's last point, so the camera goes back a little. Measured from
    // the press it would be another move to the right.
    input.PushPointer(3, engine::PointerEvent::Move, centre + glm::vec2(280.f, 0.f));
    f.Frame();
    const float moved = cam->position().x - held.x;
    EXPECT_LT(moved, 0.f) << "the finger's last point was kept: a small move back pans a little";
    EXPECT_GT(moved, -2.f);
    EXPECT_FLOAT_EQ(cam->position().y, 40.f);
    const float K = 40.f * std::tan(glm::radians(24.f));
    EXPECT_NEAR(p->revivePosition.x, cam->position().x, 1e-4f);
    // K is about 17.81, the distance from below the camera to where the middle of its view meets
    // the ground; the revival point stays there.
    EXPECT_NEAR(p->revivePosition.z, cam->position().z + K, 1e-3f);
    EXPECT_NEAR(p->reviveMarkerForTests()->position().x, cam->position().x, 1e-4f);
    input.PushPointer(3, engine::PointerEvent::Up, centre + glm::vec2(280.f, 0.f));
    f.Frame();
}

}   // namespace

namespace {

// Real drags on the steering surface, as a finger makes them: screen points
// run down the screen, so "up" is a negative screen y.
TEST(PlayerEvent, DragsOnTheSteeringSurfaceTurnTheCarTowardsTheFinger) {
    GameFixture f;
    f.AddSteeringSurface();
    engine::Input& input = engine::Input::Of(f.world);
    const glm::vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    PlayerCar* p = f.player();

    // In the lobby: a held drag stops the spin; letting go starts it again.
    input.PushPointer(5, engine::PointerEvent::Down, centre);
    f.Frame();
    input.PushPointer(5, engine::PointerEvent::Move, centre + glm::vec2(0.f, 40.f));
    f.Frame();
    input.PushPointer(5, engine::PointerEvent::Move, centre + glm::vec2(0.f, 80.f));
    f.Frame();
    EXPECT_NEAR(p->node().eulerAngles().y, 180.f, 0.05f) << "down the screen";
    f.Seconds(0.5);
    EXPECT_NEAR(p->node().eulerAngles().y, 180.f, 0.05f) << "no spin while the finger is down";
    input.PushPointer(5, engine::PointerEvent::Up, centre + glm::vec2(0.f, 80.f));
    f.Frame();
    f.Seconds(0.5);
    EXPECT_NEAR(p->node().eulerAngles().y, 210.f, 1.5f) << "the spin goes on from the new heading";

    StartRound(f);
    struct Case {
        glm::vec2 move;
        float heading;
    };
    // Screen y is flipped: (80, -1) is 80 right and 1 up, and atan(80 / 1) is 89.28 degrees from
    // up; (-60, 60) is left and down, 180 + 45 = 225.
    for (const Case k : {Case{{0.f, -80.f}, 0.f}, Case{{80.f, -1.f}, 89.28f}, Case{{-60.f, 60.f}, 225.f}}) {
        input.PushPointer(5, engine::PointerEvent::Down, centre);
        f.Frame();
        // The halfway point lies on the same line, so the heading is the same whether it is
        // measured from the press or from this point.
        input.PushPointer(5, engine::PointerEvent::Move, centre + k.move * 0.5f);
        f.Frame();
        input.PushPointer(5, engine::PointerEvent::Move, centre + k.move);
        f.Frame();
        input.PushPointer(5, engine::PointerEvent::Up, centre + k.move);
        f.Frame();
        EXPECT_NEAR(p->node().eulerAngles().y, k.heading, 0.05f) << k.move.x << "," << k.move.y;
    }
    // A perfectly level drag leaves the heading alone.
    const float before = p->node().eulerAngles().y;
    input.PushPointer(5, engine::PointerEvent::Down, centre);
    f.Frame();
    // y is exactly 0 here, unlike the -1 in the cases above, so the heading stays at the 225 the
    // last case left.
    input.PushPointer(5, engine::PointerEvent::Move, centre + glm::vec2(40.f, 0.f));
    f.Frame();
    input.PushPointer(5, engine::PointerEvent::Move, centre + glm::vec2(80.f, 0.f));
    f.Frame();
    EXPECT_FLOAT_EQ(p->node().eulerAngles().y, before);
    input.PushPointer(5, engine::PointerEvent::Up, centre + glm::vec2(80.f, 0.f));
    f.Frame();
}

}   // namespace
