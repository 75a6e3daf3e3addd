/*
 * Plays rounds of the game by tapping and dragging like a person and writes a result line for
 * each. Run repeats Tick until enough rounds are reported; Tick first deals with whatever covers
 * the game, then hands over to the lobby, round or result step according to the game state. Steps
 * return true to carry on and false when the run must end. The record in current_ is begun when a
 * round starts, completed on the result screen and printed by Report. GiveUpSteering supplies the
 * turn used once a round has gone on too long.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "ads/LocalAdClient.h"
#include "data/CarUnlockItem.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/Finger.h"
#include "engine/gui/Text.h"
#include "engine/nav/NavSystem.h"
#include "game/Car.h"
#include "game/CarsController.h"
#include "game/GameManager.h"
#include "ui/PickCarUI.h"

namespace app {
namespace {

// The length of a steering drag; its direction alone carries the heading.
constexpr float kDragPixels = 140.f;

bool Shown(engine::World& world, const char* name) { return engine::Finger::FindUINode(world, name) != nullptr; }

// Gives an empty string when the node or its text component is missing, which can never equal a
// price.
std::string ShownText(engine::World& world, const char* name) {
    engine::Node* n = engine::Finger::FindUINode(world, name);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

// A well-mixed 64-bit value of x (splitmix64's finaliser).
std::uint64_t Mix(std::uint64_t x) {
    // The arithmetic is unsigned and wraps at 64 bits. Each step can be undone, so different
    // inputs give different results.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Replaced as a whole when a round starts, which also resets the give-up flag and the steering's
// window and stall count.
struct RoundRecord {
    int round = 0;
    bool arena = false;
    int arenaIndex = 0;
    int cars = 0;
    int coinsAtStart = 0;
    double startTime = 0.0;
    bool gaveUp = false;
    GiveUpSteering giveUp;
    // What the result screen said, kept for the line printed once the
    // result step is over (the pay may still double by then).
    bool won = false;
    int rank = 0;
    int kills = 0;
    double seconds = 0.0;
    int level = 0;
};

class Bot {
public:
    // The draw is made whatever bonusShare is, so changing the share does not change how many
    // numbers are taken here.
    Bot(engine::World& world, engine::WorldRunner& runner, const AutoplayOptions& options, std::FILE* out)
        : world_(world),
          runner_(runner),
          finger_(world, runner),
          options_(options),
          out_(out),
          // One draw from the game's generator: the seed alone decides which rounds take the bonus.
          bonusSeed_(engine::Random::NextU32()) {}

    // Only Report advances roundsDone_, so a tick that merely closes an ad does not count. With
    // zero rounds it returns true without a tick.
    bool Run() {
        while (roundsDone_ < options_.rounds) {
            if (!Tick()) return false;
        }
        return true;
    }

private:
    GameManager* gm() const { return GameManager::Instance; }

    // Runs whole frames, so it can overshoot by part of a frame, and it relies on frames moving
    // the world's clock. The game state may have changed by the time it returns.
    void Wait(double seconds) {
        const double end = world_.time() + seconds;
        while (world_.time() < end) runner_.RunFrames(1);
    }

    // Overlays are handled before the state, because they can lie over the controls a state step
    // would tap. Each of these branches returns after one action, so the next tick looks at the
    // screen afresh.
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
        if (LocalAdClient* ads = world_.GetSystem<LocalAdClient>(); ads && ads->isVideoShowing()) {
            // A rewarded video plays to its end; then its close mark shows.
            if (Shown(world_, LocalAdClient::kVideoCloseControlName))
                finger_.Tap(LocalAdClient::kVideoCloseControlName);
            else Wait(0.25);
            return true;
        }
        if (Shown(world_, "AlertOKAction")) {   // a level-up greeting, or no video to watch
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
        // The wait ran frames, so the state may have moved on or an ad may have come up; Tick then
        // deals with it.
        if (gm()->gameState != GameStateWaiting || Shown(world_, LocalAdClient::kCloseControlName)) return true;
        if (!shopped_) {
            // Set before the attempt, so a purchase that fails is not tried again in this lobby.
            // After a successful one the next tick comes back here and goes on to play.
            shopped_ = true;
            if (BuyCheapestCar()) return true;
        }
        // Mixed alternates by rounds finished: 0 gives a normal round, 1 an arena, 2 a normal one
        // again.
        const bool arena =
            options_.mode == AutoplayMode::Arena || (options_.mode == AutoplayMode::Mixed && roundsDone_ % 2 == 1);
        bool pressed;
        if (arena) {
            // Once one tap fails, the && skips the remaining taps, and the failure is reported
            // below.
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
        // Taken from the game's actual mode, not from what the bot meant to start.
        current_.arena = gm()->gameMode == GameModeArena1;
        current_.arenaIndex = SaveManager::Instance ? SaveManager::Instance->scenesIndex : 0;
        CarsController* c = gm()->carsControllerForTests();
        current_.cars = c ? int(c->cars.size()) : 0;
        // Read after any purchase in the lobby, so the price of a car does not lower the round's
        // reported pay.
        current_.coinsAtStart = SaveManager::Instance ? SaveManager::Instance->coinCount : 0;
        current_.startTime = world_.time();
        nextProgress_ = world_.time() + 5.0;
        shopped_ = false;
        return true;
    }

    // The cheapest coin car not yet bought whose price the balance covers:
    // into the garage, right until its price shows on the unlock control, buy,
    // and out again. False when there is nothing to buy or it did not work.
    bool BuyCheapestCar() {
        const SaveManager* save = SaveManager::Instance;
        if (!save || !CarUnlockItem::items) return false;
        const CarUnlockItem* pick = nullptr;
        // The strict comparison keeps the first of equally priced cars. With 500 coins and
        // unbought coin cars at 300, 200 and 800, the one at 200 is picked.
        for (const auto& car : *CarUnlockItem::items)
            if (car->unlocktype == 1 && car->condition <= save->coinCount &&
                !SaveManager::IsUnlockedCar(save->playerUnlockCar, car->id) &&
                (!pick || car->condition < pick->condition))
                pick = car.get();
        if (!pick || !finger_.Tap("PickCar")) return false;
        // Copied, so the id and price stay usable while the following frames run, whatever happens
        // to the list.
        const CarUnlockItem target = *pick;
        const std::string price = std::to_string(target.condition);
        Wait(0.5);
        // The shown price identifies the car. The bound allows one press more than there are cars,
        // so a price that never appears cannot loop for ever.
        for (size_t i = 0; i <= CarUnlockItem::items->size() && ShownText(world_, "unlockTextObj") != price; ++i) {
            finger_.Tap("rightBtnObj");
            // Waits a little longer than the rebuild, so the text read next belongs to the newly
            // shown car.
            Wait(PickCarUI::kRebuildSeconds + 0.1);
        }
        // Checked again, because the loop also ends when its presses run out.
        const bool bought = ShownText(world_, "unlockTextObj") == price && finger_.Tap("unlockObj");
        Wait(1.0);   // the balance counts down
        // Leaves the garage whether or not the purchase worked, since the lobby's play controls
        // are needed next.
        finger_.Tap("TogglePickCarView");
        Wait(0.3);
        if (bought)
            std::fprintf(stderr, "autoplay: bought car %d for %d coins, %d left\n", target.id, target.condition,
                         SaveManager::Instance->coinCount);
        return bought;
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
            // Advances from the due time and not from now, so late ticks do not make the interval
            // drift.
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
        // A car that is about to die or waiting for its revival gets no steering input.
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
            if (d < best) {
                best = d;
                victim = other;
            }
        }
        // With no opponent left to chase, the goal is the world's origin, which the steering
        // treats as the island's middle.
        glm::vec3 goal = victim ? ApproachPoint(p, *victim) : glm::vec3{0.f};
        glm::vec3 dir = goal - p;
        dir.y = 0.f;
        // A goal practically at the car's own position gives no usable direction, so it heads for
        // the middle instead.
        if (glm::length(dir) < 1e-3f) dir = -p;
        float heading = engine::HeadingOf(dir);
        engine::NavMeshHit hit;
        // Probes three units ahead at height zero; a hit on the navigation mesh's edge swaps the
        // chosen heading for one to the middle.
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
        // The vector from the origin to the car points straight out; the turn is non-zero only
        // during a sidestep.
        DragTowards(me, engine::HeadingOf({p.x, 0.f, p.z}) + turn);
    }

    void DragTowards(engine::Node& me, float heading) {
        // Within ten degrees of the wanted heading no drag is made, so the car keeps its course
        // without constant small corrections.
        if (std::fabs(engine::DeltaAngle(me.eulerAngles().y, heading)) < 10.f) return;
        // Heading 0 drags by (0, -140) and heading 90 by (140, 0), so a negative y stands for
        // forward.
        const glm::vec2 offset{std::sin(glm::radians(heading)) * kDragPixels,
                               -std::cos(glm::radians(heading)) * kDragPixels};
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
        // Practically the same spot: return early, as the division below would have no meaningful
        // result.
        if (distance < 1e-3f) return o + forward;
        // Is 1 directly behind the victim, 0 level with it and -1 directly in front. Above 0.5,
        // within 60 degrees of straight behind, the goal lies just ahead of the victim's centre,
        // so the car drives into it.
        const float behind = -glm::dot(fromVictim / distance, forward);
        if (behind > 0.5f) return o + 0.5f * forward;
        const glm::vec3 side{forward.z, 0.f, -forward.x};
        const float sideSign = glm::dot(fromVictim, side) >= 0.f ? 1.f : -1.f;
        // The sideways part applies only when the car is clearly in front. For a victim at the
        // origin facing +z and a car at (1, 0, 3), behind is about -0.95 and the goal is (2, 0,
        // -2.5); from (3, 0, 0) it is (0, 0, -2.5).
        return o - 2.5f * forward + (behind > -0.2f ? 0.f : 2.f) * sideSign * side;
    }

    // Depends only on the seed and the round, so repeated ticks on one result screen get the same
    // answer. The remainder runs from 0 to 999: a share of 0.35 accepts values below 350, 0
    // accepts none and 1 accepts all.
    bool WantsBonus(int round) const {
        return double(Mix(bonusSeed_ * 1000003ull + std::uint64_t(round)) % 1000) < options_.bonusShare * 1000.0;
    }

    bool InResult() {
        // A result screen can take several ticks when a video is watched. The values are taken on
        // the first, so the video's length does not count towards the round's seconds.
        if (!inResult_) {
            inResult_ = true;
            bonusAsked_ = false;
            current_.won = gm()->Victory();
            current_.rank = gm()->GetRank();
            current_.kills = gm()->GetKillNum();
            current_.seconds = world_.time() - current_.startTime;
            current_.level = SaveManager::Instance ? SaveManager::Instance->playerLevel : 0;
        }
        // Asked at most once a round. If there was no video, Tick dismisses the alert and the next
        // pass goes on to the continue control.
        if (!bonusAsked_ && WantsBonus(current_.round) && Shown(world_, "rewardAdBtn")) {
            bonusAsked_ = true;
            Wait(0.5);
            finger_.Tap("rewardAdBtn");   // the video, or the alert that there is none, comes next
            return true;
        }
        if (bonusAsked_ && !Shown(world_, "rewardAdBtn")) {
            // Bonus given: the screen shows the doubled pay and leaves by itself.
            runner_.RunUntil([this] { return gm()->gameState != GameStateResult; }, 5.0);
        }
        if (gm()->gameState == GameStateResult) {
            // Leaving the result state also satisfies the wait, so a screen that closes by itself
            // is not reported as stuck.
            if (!runner_.RunUntil([this] { return Shown(world_, "continueBtn") || gm()->gameState != GameStateResult; },
                                  10.0)) {
                std::fprintf(stderr, "autoplay: the result screen shows no continue control\n");
                return false;
            }
            if (gm()->gameState == GameStateResult) {
                Wait(0.3);
                finger_.Tap("continueBtn");
                runner_.RunUntil([this] { return gm()->gameState != GameStateResult; }, 5.0);
            }
        }
        inResult_ = false;
        return Report();
    }

    // False when the line could not be written (a full disk, a closed pipe):
    // a run whose results are lost must not look like a success.
    bool Report() {
        ++roundsDone_;
        const SaveManager* save = SaveManager::Instance;
        // The balance is read now, after the result step, so a doubled pay is included: 120 coins
        // at the start and 200 now give a paid value of 80.
        const int written = std::fprintf(
            out_,
            "{\"round\":%d,\"mode\":\"%s\",\"arena\":%d,\"won\":%s,\"rank\":%d,\"kills\":%d,\"seconds\":%.1f,"
            "\"cars\":%d,\"level\":%d,\"paid\":%d,\"coins\":%d}\n",
            current_.round, current_.arena ? "arena" : "normal", current_.arenaIndex, current_.won ? "true" : "false",
            current_.rank, current_.kills, current_.seconds, current_.cars, current_.level,
            save ? save->coinCount - current_.coinsAtStart : 0, save ? save->coinCount : 0);
        // The flush matters because fprintf may only fill the buffer; a full disk can first show
        // up when it is written out.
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
    // Also chooses the mode of the next round in Mixed, and plus one it is that round's number.
    int roundsDone_ = 0;
    RoundRecord current_;
    double nextProgress_ = 0.0;
    bool inResult_ = false;
    bool bonusAsked_ = false;
    bool shopped_ = false;   // the garage was visited in this lobby
    std::uint64_t bonusSeed_;
};

}   // namespace

// Needs times that never go back and distances that are not negative, since a negative
// windowDistance_ means no distance has been taken yet.
float GiveUpSteering::Turn(double now, float distance) {
    if (!started_) {
        started_ = true;
        windowStart_ = now;
    }
    // False during a sidestep, because windowStart_ then lies at its end; progress is not judged
    // while the car is turned aside.
    if (now >= windowStart_) {
        if (windowDistance_ < 0.f) {
            windowDistance_ = distance;
        } else if (now - windowStart_ >= kWindowSeconds) {
            if (distance - windowDistance_ < kProgress) {
                ++stalls_;
                // The integer division widens the turn after each pair of stalls: stalls 1 to 4
                // give +60, -60, +90 and -90 degrees, and the cap holds it at 90 from then on.
                const float width = std::min(90.f, 30.f + 30.f * float((stalls_ + 1) / 2));
                sidestep_ = stalls_ % 2 == 1 ? width : -width;
                sidestepUntil_ = now + kSidestepSeconds;
                windowStart_ = sidestepUntil_;   // the window starts again when the sidestep ends
                windowDistance_ = -1.f;
            } else {
                // Enough progress clears the count, so the next stall starts again at +60.
                stalls_ = 0;
                windowStart_ = now;
                windowDistance_ = distance;
            }
        }
    }
    return now < sidestepUntil_ ? sidestep_ : 0.f;
}

// The bot lives only for this call and borrows the world, the runner and the stream; out is
// flushed after each round but not closed.
bool RunAutoplay(engine::World& world, engine::WorldRunner& runner, const AutoplayOptions& options, std::FILE* out) {
    Bot bot(world, runner, options, out);
    return bot.Run();
}

}   // namespace app
