// Whole rounds of both modes, headless, from the lobby to the result: the
// computer-driven cars decide and drive over the navigation mesh on their
// own, and the player's car is steered only by drags on the steering surface.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CarInfoItem.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Space.h"
#include "engine/nav/NavAgent.h"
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

// Nine computer-driven cars round the player, as on the game's larger islands.
ArenaShape TenCarIsland() {
    ArenaShape a;
    a.halfSize = 8.f;
    for (int i = 0; i < 9; ++i) {
        const float angle = glm::radians(40.f * float(i) + 20.f);
        a.placeholders.push_back({5.5f * std::sin(angle), 0.f, 5.5f * std::cos(angle)});
    }
    a.playerStart = {0.f, 0.f, 0.f};
    return a;
}

// What the computer-driven cars did by themselves during a round.
struct FieldWatch {
    int huntingFrames = 0;            // frames in which some car chased a live car with its agent on
    float agentDistance = 0.f;        // ground covered by cars whose agent was driving
    int killsByDrivers = 0;           // falls credited to a computer-driven car
    int revivals = 0;                 // cars seen waiting for revival
    int drags = 0, dragsObeyed = 0;   // steering drags, and those that left the car on the asked heading

    void Look(CarsController& c) {
        for (const engine::NodeHandle& h : c.cars) {
            auto* ai = h ? h->GetComponent<AICar>() : nullptr;
            if (!ai || !h->activeInHierarchy()) continue;
            engine::NavAgent* agent = ai->navAgent.get();
            const bool driving = agent && agent->enabled() && !ai->willDie;
            if (ai->waitingRevive && !waiting[h.get()]) ++revivals;
            waiting[h.get()] = ai->waitingRevive;
            if (driving && ai->nextAiMoveType == AICarMoveTypeFollow && ai->target &&
                !ai->target->GetComponent<Car>()->willDie)
                hunting = true;
            const glm::vec3 p = h->position();
            auto it = last.find(h.get());
            if (driving && it != last.end())
                agentDistance += glm::length(glm::vec2(p.x - it->second.x, p.z - it->second.z));
            last[h.get()] = p;
        }
        if (hunting) ++huntingFrames;
        hunting = false;
    }
    void Tally(CarsController& c) {
        for (auto& record : c.carInfoList)
            if (record && !record->isPlayer) killsByDrivers += record->killed();
    }

    bool hunting = false;
    std::map<engine::Node*, glm::vec3> last;
    std::map<engine::Node*, bool> waiting;
};

// A player who heads for the nearest live opponent and turns back to the
// middle when the edge is near, through drags on the steering surface only.
void SteerByDrag(GameFixture& f, FieldWatch& watch, float islandHalfSize) {
    CarsController* c = f.controller();
    PlayerCar* p = f.player();
    if (!c || !p || p->willDie || p->waitingRevive || f.gm->gameState != GameStatePlaying) return;
    const glm::vec3 me = p->node().position();
    const float reach = islandHalfSize * c->mapBox->localScale().x - 1.5f;
    glm::vec3 goal{0.f};
    if (std::fabs(me.x) < reach && std::fabs(me.z) < reach) {
        float best = std::numeric_limits<float>::infinity();
        for (engine::Node* other : c->LiveCar())
            if (other != &p->node() && glm::length(other->position() - me) < best) {
                best = glm::length(other->position() - me);
                goal = other->position();
            }
    }
    const glm::vec3 d{goal.x - me.x, 0.f, goal.z - me.z};
    if (glm::length(d) < 0.5f) return;
    const float heading = engine::HeadingOf(d);
    if (std::fabs(engine::DeltaAngle(p->node().eulerAngles().y, heading)) <= 10.f) return;
    f.DragTowards(heading);
    ++watch.drags;
    if (std::fabs(engine::DeltaAngle(p->node().eulerAngles().y, heading)) < 1.f) ++watch.dragsObeyed;
}

struct RoundOutcome {
    bool ended = false;
    double seconds = 0.0;
};

RoundOutcome PlayToTheResult(GameFixture& f, FieldWatch& watch, float islandHalfSize, double maxSeconds) {
    RoundOutcome out;
    const double start = f.world.time();
    double nextSteer = 0.0;
    while (f.world.time() - start < maxSeconds) {
        if (f.gm->gameState == GameStateResult) {
            out.ended = true;
            break;
        }
        if (f.world.time() >= nextSteer) {
            SteerByDrag(f, watch, islandHalfSize);
            nextSteer = f.world.time() + 0.25;
        }
        f.Frame();
        if (CarsController* c = f.controller(); c && f.gm->gameState == GameStatePlaying) watch.Look(*c);
    }
    out.seconds = f.world.time() - start;
    if (CarsController* c = f.controller()) watch.Tally(*c);
    return out;
}

TEST(WholeRound, NormalRoundPlaysToTheResultWithDriversHuntingOnTheirOwn) {
    const ArenaShape a = TenCarIsland();
    GameFixture f({a, a}, 2024);
    f.AddSteeringSurface();
    f.save->SavePlayerLevel(20);
    f.PressPlay();
    FieldWatch watch;
    const RoundOutcome r = PlayToTheResult(f, watch, a.halfSize, 240.0);
    ASSERT_TRUE(r.ended) << "no result after " << r.seconds << " s";
    std::vector<GameState> expected{GameStateWaiting, GameStateReadying, GameStatePlaying, GameStateResult};
    if (f.gm->Victory()) expected.insert(expected.begin() + 3, GameStateVictory);
    EXPECT_EQ(f.statesSeen, expected);
    EXPECT_EQ(f.save->playerLevel, f.gm->Victory() ? 21 : 20);
    EXPECT_GT(watch.huntingFrames, 300) << "the drivers chased live cars";
    EXPECT_GT(watch.agentDistance, 300.f) << "over the mesh, driven by their agents";
    EXPECT_GT(watch.killsByDrivers, 0) << "and pushed cars off by themselves";
    EXPECT_GT(watch.drags, 20);
    EXPECT_GE(watch.dragsObeyed * 10, watch.drags * 9) << "a drag turns the player's car to its direction";
}

TEST(WholeRound, ArenaRoundPlaysToTheResultWithRevivalsAndDriversHunting) {
    const ArenaShape a = TenCarIsland();
    GameFixture f({a, a}, 77);
    f.AddSteeringSurface();
    f.save->SavePlayerLevel(20);
    f.gm->gameMode = GameModeArena1;
    f.gm->leftTime = GameConfig::arenaTime;
    f.gm->SetPlayerLeftLife(3);
    f.ui->hasReady = true;
    FieldWatch watch;
    const RoundOutcome r = PlayToTheResult(f, watch, a.halfSize, 120.0);
    ASSERT_TRUE(r.ended) << "no result after " << r.seconds << " s";
    EXPECT_EQ(f.gm->GetReportInfo().size(), 10u);
    EXPECT_GT(watch.revivals, 0) << "cars with two lives came back";
    EXPECT_GT(watch.huntingFrames, 300);
    EXPECT_GT(watch.killsByDrivers, 0);
    EXPECT_GT(watch.drags, 20);
    EXPECT_GE(watch.dragsObeyed * 10, watch.drags * 9);
}

}   // namespace
