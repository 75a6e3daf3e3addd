#include "app/Autoplay.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "ads/LocalAdClient.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/Finger.h"
#include "engine/nav/NavSystem.h"
#include "game/Car.h"
#include "game/CarsController.h"
#include "game/GameManager.h"

namespace app {
namespace {

constexpr float kDragPixels = 140.f;

bool Shown(engine::World& world, const char* name) { return engine::Finger::FindUINode(world, name) != nullptr; }

struct RoundRecord {
    int round = 0;
    bool arena = false;
    int arenaIndex = 0;
    int cars = 0;
    int coinsAtStart = 0;
    double startTime = 0.0;
    bool gaveUp = false;
    GiveUpSteering giveUp;
};

class Bot {
public:
    Bot(engine::World& world, engine::WorldRunner& runner, const AutoplayOptions& options, std::FILE* out)
        : world_(world), runner_(runner), finger_(world, runner), options_(options), out_(out) {}

    bool Run() {
        while (roundsDone_ < options_.rounds) {
            if (!Tick()) return false;
        }
        return true;
    }

private:
    GameManager* gm() const { return GameManager::Instance; }

    void Wait(double seconds) {
        const double end = world_.time() + seconds;
        while (world_.time() < end) runner_.RunFrames(1);
    }

    bool Tick() {
        GameManager* g = gm();
        if (!g) {
            std::fprintf(stderr, "autoplay: the game has no round manager\n");
            return false;
        }
        if (Shown(world_, LocalAdClient::kCloseControlName)) {   // the house ad covers the game until closed
            Wait(1.0);
            finger_.Tap(LocalAdClient::kCloseControlName);
            return true;
        }
        if (Shown(world_, "AlertOKAction")) {   // a level-up greeting
            finger_.Tap("AlertOKAction");
            return true;
        }
        switch (g->gameState) {
        case GameStateWaiting: return InLobby();
        case GameStateReadying:
        case GameStatePlaying: return InRound();
        case GameStateVictory: Wait(0.2); return true;
        case GameStateResult: return InResult();
        }
        return true;
    }

    bool InLobby() {
        Wait(0.5);   // a person looks at the lobby before pressing
        if (gm()->gameState != GameStateWaiting || Shown(world_, LocalAdClient::kCloseControlName)) return true;
        const bool arena = options_.mode == AutoplayMode::Arena ||
                           (options_.mode == AutoplayMode::Mixed && roundsDone_ % 2 == 1);
        bool pressed;
        if (arena) {
            pressed = finger_.Tap("ArenaPlayAction");
            Wait(0.2);
            pressed = pressed && finger_.Tap("ArenaTimeLimitAction");
            Wait(0.2);
            pressed = pressed && finger_.Tap("NoAction");
        } else {
            pressed = finger_.Tap("playBtn");
        }
        if (!pressed) {
            std::fprintf(stderr, "autoplay: the lobby shows no %s control\n", arena ? "arena entry" : "play");
            return false;
        }
        if (!runner_.RunUntil([this] { return gm()->gameState != GameStateWaiting; }, 5.0)) {
            std::fprintf(stderr, "autoplay: pressing play did not start a round\n");
            return false;
        }
        current_ = {};
        current_.round = roundsDone_ + 1;
        current_.arena = gm()->gameMode == GameModeArena1;
        current_.arenaIndex = SaveManager::Instance ? SaveManager::Instance->scenesIndex : 0;
        CarsController* c = gm()->carsControllerForTests();
        current_.cars = c ? int(c->cars.size()) : 0;
        current_.coinsAtStart = SaveManager::Instance ? SaveManager::Instance->coinCount : 0;
        current_.startTime = world_.time();
        nextProgress_ = world_.time() + 5.0;
        return true;
    }

    bool InRound() {
        if (world_.time() - current_.startTime > options_.maxRoundSeconds) {
            std::fprintf(stderr, "autoplay: round %d is still running after %.0f s\n", current_.round,
                         options_.maxRoundSeconds);
            return false;
        }
        if (options_.progress && world_.time() >= nextProgress_) {
            CarsController* c = gm()->carsControllerForTests();
            std::fprintf(stderr, "autoplay: round %d, %.0f s, %d cars live\n", current_.round,
                         world_.time() - current_.startTime, c ? c->LiveCarCount() : 0);
            nextProgress_ += 5.0;
        }
        if (gm()->gameState == GameStatePlaying) Steer();
        Wait(0.25);
        return true;
    }

    // Hunts the nearest live opponent from behind, where a bump pushes
    // hardest: two cars that keep meeting head-on only bounce apart, and a
    // round of two such cars would never end. Turns back towards the middle
    // whenever the island's edge lies just ahead.
    void Steer() {
        CarsController* c = gm()->carsControllerForTests();
        engine::Node* me = c ? c->playerCar.get() : nullptr;
        Car* myCar = me ? me->GetComponent<Car>() : nullptr;
        if (!myCar || myCar->willDie || myCar->waitingRevive) return;
        const glm::vec3 p = me->position();
        if (world_.time() - current_.startTime > options_.giveUpSeconds) {
            GiveUp(*me);
            return;
        }
        engine::Node* victim = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (engine::Node* other : c->LiveCar()) {
            if (other == me) continue;
            const float d = glm::length(other->position() - p);
            if (d < best) { best = d; victim = other; }
        }
        glm::vec3 goal = victim ? ApproachPoint(p, *victim) : glm::vec3{0.f};
        glm::vec3 dir = goal - p;
        dir.y = 0.f;
        if (glm::length(dir) < 1e-3f) dir = -p;
        float heading = engine::HeadingOf(dir);
        engine::NavMeshHit hit;
        const glm::vec3 ahead = p + 3.f * engine::HeadingDirection(heading);
        if (engine::NavSystem::Of(world_).Raycast({p.x, 0.f, p.z}, {ahead.x, 0.f, ahead.z}, hit))
            heading = engine::HeadingOf(-p);
        DragTowards(*me, heading);
    }

    // Straight out to sea, sidestepping whatever holds it (GiveUpSteering).
    void GiveUp(engine::Node& me) {
        const glm::vec3 p = me.position();
        RoundRecord& r = current_;
        if (!r.gaveUp) {
            std::fprintf(stderr, "autoplay: round %d has gone on for %.0f s; the bot drives into the sea\n", r.round,
                         options_.giveUpSeconds);
            r.gaveUp = true;
        }
        const float turn = r.giveUp.Turn(world_.time(), glm::length(glm::vec2{p.x, p.z}));
        DragTowards(me, engine::HeadingOf({p.x, 0.f, p.z}) + turn);
    }

    void DragTowards(engine::Node& me, float heading) {
        if (std::fabs(engine::DeltaAngle(me.eulerAngles().y, heading)) < 10.f) return;
        const glm::vec2 offset{std::sin(glm::radians(heading)) * kDragPixels, -std::cos(glm::radians(heading)) * kDragPixels};
        finger_.Drag("playerEventObj", offset, 4);
    }

    // Straight at the victim once behind it; otherwise round its side to a
    // point behind it, so the two never meet nose to nose.
    static glm::vec3 ApproachPoint(const glm::vec3& p, engine::Node& victim) {
        const glm::vec3 o = victim.position();
        const glm::vec3 forward = engine::HeadingDirection(victim.eulerAngles().y);
        glm::vec3 fromVictim = p - o;
        fromVictim.y = 0.f;
        const float distance = glm::length(fromVictim);
        if (distance < 1e-3f) return o + forward;
        const float behind = -glm::dot(fromVictim / distance, forward);
        if (behind > 0.5f) return o + 0.5f * forward;
        const glm::vec3 side{forward.z, 0.f, -forward.x};
        const float sideSign = glm::dot(fromVictim, side) >= 0.f ? 1.f : -1.f;
        return o - 2.5f * forward + (behind > -0.2f ? 0.f : 2.f) * sideSign * side;
    }

    bool InResult() {
        if (!reported_ && !Report()) return false;
        if (!runner_.RunUntil([this] { return Shown(world_, "continueBtn") || gm()->gameState != GameStateResult; }, 10.0)) {
            std::fprintf(stderr, "autoplay: the result screen shows no continue control\n");
            return false;
        }
        if (gm()->gameState == GameStateResult) {
            Wait(0.3);
            finger_.Tap("continueBtn");
            runner_.RunUntil([this] { return gm()->gameState != GameStateResult; }, 5.0);
        }
        reported_ = false;
        return true;
    }

    // False when the line could not be written (a full disk, a closed pipe):
    // a run whose results are lost must not look like a success.
    bool Report() {
        reported_ = true;
        ++roundsDone_;
        const SaveManager* save = SaveManager::Instance;
        const int written = std::fprintf(out_,
                     "{\"round\":%d,\"mode\":\"%s\",\"arena\":%d,\"won\":%s,\"rank\":%d,\"kills\":%d,\"seconds\":%.1f,"
                     "\"cars\":%d,\"level\":%d,\"paid\":%d,\"coins\":%d}\n",
                     current_.round, current_.arena ? "arena" : "normal", current_.arenaIndex,
                     gm()->Victory() ? "true" : "false", gm()->GetRank(), gm()->GetKillNum(),
                     world_.time() - current_.startTime, current_.cars, save ? save->playerLevel : 0,
                     save ? save->coinCount - current_.coinsAtStart : 0, save ? save->coinCount : 0);
        if (written < 0 || std::fflush(out_) != 0) {
            std::fprintf(stderr, "autoplay: cannot write the result of round %d: %s\n", current_.round,
                         std::strerror(errno));
            return false;
        }
        return true;
    }

    engine::World& world_;
    engine::WorldRunner& runner_;
    engine::Finger finger_;
    AutoplayOptions options_;
    std::FILE* out_;
    int roundsDone_ = 0;
    RoundRecord current_;
    double nextProgress_ = 0.0;
    bool reported_ = false;
};

}  // namespace

float GiveUpSteering::Turn(double now, float distance) {
    if (!started_) {
        started_ = true;
        windowStart_ = now;
    }
    if (now >= windowStart_) {
        if (windowDistance_ < 0.f) {
            windowDistance_ = distance;
        } else if (now - windowStart_ >= kWindowSeconds) {
            if (distance - windowDistance_ < kProgress) {
                ++stalls_;
                const float width = std::min(90.f, 30.f + 30.f * float((stalls_ + 1) / 2));
                sidestep_ = stalls_ % 2 == 1 ? width : -width;
                sidestepUntil_ = now + kSidestepSeconds;
                windowStart_ = sidestepUntil_;   // the window starts again when the sidestep ends
                windowDistance_ = -1.f;
            } else {
                stalls_ = 0;
                windowStart_ = now;
                windowDistance_ = distance;
            }
        }
    }
    return now < sidestepUntil_ ? sidestep_ : 0.f;
}

bool RunAutoplay(engine::World& world, engine::WorldRunner& runner, const AutoplayOptions& options, std::FILE* out) {
    Bot bot(world, runner, options, out);
    return bot.Run();
}

}  // namespace app
