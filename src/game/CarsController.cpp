/*
 * Runs a round over one list of cars: it shrinks the island, counts down the arena clock and
 * decides whether a drowned car gets another life or is removed. GameBegin sets the rates and
 * starts the cars, and Update then works each frame until time is up. A falling car stays in the
 * list until CarDie drops it, and an arena car stays there while it waits for revival. So the list
 * can be longer than the live count: the end of a round rests on the list's size, the choice of
 * targets on the live cars.
 */
#include "game/CarsController.h"

#include <algorithm>

#include "data/CarInfoItem.h"
#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/Car.h"
#include "game/GameManager.h"
#include "game/LocalNavMeshBuilder.h"

namespace {
Car* CarOf(engine::Node* n) { return n ? n->GetComponent<Car>() : nullptr; }
}   // namespace

void CarsController::Start() {
    if (engine::Node* map = mapBox.get()) {
        localNavMesh = map->GetComponentInChildren<LocalNavMeshBuilder>(true);
        originMapScale = map->localScale();
    }
}

void CarsController::Update() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->gameState == GameStateWaiting || gm->gameState == GameStateReadying || gm->timeUp) return;
    const float dt = world().deltaTime();

    // The island shrinks on both axes while either is above its minimum; the
    // last step is not clamped.
    engine::Node* map = mapBox.get();
    LocalNavMeshBuilder* builder = localNavMesh.get();
    if (map) {
        const glm::vec3 s = map->localScale();
        const bool aboveMin = s.x > originMapScale.x * gm->mapMinScale.x || s.z > originMapScale.z * gm->mapMinScale.z;
        if (cars.size() > 1 && aboveMin) {
            // Each step is a share of the starting scale, so the shrinking is linear: from 10 at a
            // rate of 0.02, 0.2 goes every second.
            map->SetLocalScale(
                {s.x - dt * originMapScale.x * mapScaleRate, s.y, s.z - dt * originMapScale.z * mapScaleRate});
            if (builder) builder->disableDymicNavMesh = false;
        } else if (builder) {
            builder->disableDymicNavMesh = true;
        }
    }

    // The arena clock drops whatever lies beyond the whole second.
    if (cars.size() > 1 && gm->gameMode == GameModeArena1) {
        timeAdd += dt;
        if (timeAdd >= 1.f) {
            gm->leftTime -= 1;
            gm->timeUp = gm->leftTime == 0;
            timeAdd = 0.f;
        }
    }
}

void CarsController::GameBegin() {
    GameManager* gm = GameManager::Instance;
    const float k = gm->gameMode == GameModeArena1 ? gm->arenaMapScaleRateAdd : 1.f;
    mapScaleRate = gm->mapScaleRate * k;
    if (LocalNavMeshBuilder* builder = localNavMesh.get()) {
        // The interval shortens as the shrinking speeds up: a factor of 2 gives 0.75 instead of
        // 1.5.
        builder->updateTimeDuration = 1.5f / k;
        builder->disableDymicNavMesh = false;
    }
    carInfoList.clear();
    const auto snapshot = cars;
    for (const engine::NodeHandle& h : snapshot) {
        Car* car = CarOf(h.get());
        if (!car) continue;
        car->BeginGame();
        // The upper bound is exclusive, so the other cars are activated 0 to 1.9 s later, in steps
        // of 0.1.
        if (h.get() != playerCar.get()) StartRoutine(ExecuteAfterTime(h, engine::Random::Range(0, 20) / 10.f));
        carInfoList.push_back(car->carInfoItem);
    }
}

engine::Routine CarsController::ExecuteAfterTime(engine::NodeHandle car, float time) {
    co_await engine::Wait(time);
    if (engine::Node* n = car.get()) n->SetActive(true);
}

void CarsController::CarDie(engine::Node* node) {
    Car* car = CarOf(node);
    if (!car) return;
    // Revive takes the life, not this method. A car with 2 left comes back with 1, and its next
    // fall is final.
    if (GameManager::Instance->gameMode == GameModeArena1 && car->leftLife >= 2) {
        if (cars.size() == 1) car->Revive();
        else car->DelayRevive();
        return;
    }
    car->DidDie();
    std::erase_if(cars, [node](const engine::NodeHandle& h) { return h.get() == node; });
    // The car leaves the list at once, so the counts are right while its node lingers for 2 s.
    world().Destroy(node, 2.f);
    if (playerCar.get() == node) playerCar.reset();
}

bool CarsController::IsCarLive(engine::Node* node) const {
    Car* car = CarOf(node);
    return car && !car->willDie;
}

std::vector<engine::Node*> CarsController::LiveCar() const {
    std::vector<engine::Node*> live;
    for (const engine::NodeHandle& h : cars)
        if (IsCarLive(h.get())) live.push_back(h.get());
    return live;
}

int CarsController::LiveCarCount() const { return CountLive(int(cars.size())); }

// Every driver asks whether few are left at every step: counting all of a
// hundred cars for each of them was a fifth of such a round.
int CarsController::CountLive(int stopAfter) const {
    int n = 0;
    // Stops one past the limit: asked for at most 3 among 100 live cars, it ends at 4, enough to
    // answer no.
    for (const engine::NodeHandle& h : cars)
        if (IsCarLive(h.get()) && ++n > stopAfter) break;
    return n;
}

bool CarsController::LiveCarsAtMost(int n) const { return CountLive(n) <= n; }

engine::Node* CarsController::getOtherTarget(engine::Node* asking) const {
    const std::vector<engine::Node*> live = LiveCar();
    if (live.size() < 2) return nullptr;
    // Ends because at least two cars are live, so one of them is not the asker.
    for (;;) {
        engine::Node* pick = live[engine::Random::Range(0, int(live.size()))];
        if (pick != asking) return pick;
    }
}

bool CarsController::PlayerIsLive() const { return IsCarLive(playerCar.get()); }

bool CarsController::CollisionEF(const glm::vec3& point) {
    const std::int64_t now = engine::Clock::NowMillis();
    const auto key = std::make_tuple(point.x, point.y, point.z);
    auto it = collisionEFTime.find(key);
    // Only exactly equal coordinates match. A refused call does not renew the time, so after a
    // pass at 1000 ms, 1500 is refused and 1501 passes.
    if (it != collisionEFTime.end() && std::llabs(now - it->second) <= 500) return false;
    collisionEFTime[key] = now;
    return true;
}

bool CarsController::GameOver() const {
    // CarDie clears playerCar only on a final death, so a player waiting for revival does not end
    // the round.
    const bool over = playerCar == nullptr || cars.size() == 1;
    if (GameManager::Instance && GameManager::Instance->gameMode == GameModeArena1)
        return over || GameManager::Instance->timeUp;
    return over;
}

bool CarsController::Victory() const { return PlayerIsLive() && cars.size() == 1; }

int CarsController::PlayerLeftLife() const {
    Car* car = CarOf(playerCar.get());
    return car ? car->leftLife : 0;
}

void CarsController::SetPlayerLeftLife(int life) {
    if (Car* car = CarOf(playerCar.get())) car->leftLife = life;
}

// The cars only start to fall here; each leaves the list when it drowns, and arena cars with lives
// left return.
void CarsController::DebugVictory() {
    const auto snapshot = cars;
    for (const engine::NodeHandle& h : snapshot) {
        if (h.get() == playerCar.get()) continue;
        Car* car = CarOf(h.get());
        if (car && !car->willDie) car->CarWillExit();
    }
}
