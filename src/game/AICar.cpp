/*
 * Drives a computer-controlled car by choosing between chasing another car and wandering to a
 * random point. FixedUpdate passes a chain of round and car states, decides when a goal is reached
 * or a chase has run out, and hands targetPosition to the navigation agent. A collision stops the
 * agent and may replace the goal; FixedUpdate starts it again once the car may drive. LateUpdate
 * keeps the name plate level and of constant size.
 */
#include "game/AICar.h"

#include <cmath>
#include <string>

#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"

namespace {
// No node, or a node without a Car, counts as not falling, so callers test for a missing target
// themselves.
bool IsFalling(engine::Node* n) {
    Car* c = n ? n->GetComponent<Car>() : nullptr;
    return c && c->willDie;
}
}   // namespace

void AICar::Start() {
    Car::Start();
    // Without a save manager or a matching level, aiFollowProbability keeps the value it had.
    if (SaveManager::Instance)
        if (auto level = CarLevelItem::GetCarLevel(SaveManager::Instance->playerLevel))
            aiFollowProbability = level->aiprobability;
    nextAiFollowTime = float(engine::Random::Range(aiFollowMin, aiFollowMax));
    node().SetLocalEulerAngles({0.f, float(engine::Random::Range(0, 360)), 0.f});

    // About half of the field carries the player's own flag.
    engine::SpritePtr flag;
    const int playerCountry = GameManager::Instance ? GameManager::Instance->PlayerCountryCode : 1;
    if (engine::Random::Range(0, 10) >= 5) {
        flag = engine::Resources::LoadSprite("UI/Guoqi/" + std::to_string(playerCountry));
        // The country changes only once the player's flag has loaded, so flag and data agree; if
        // loading fails, the car's own country is used below.
        if (flag && carInfoItem) carInfoItem->Country = playerCountry;
    }
    if (!flag && carInfoItem) flag = engine::Resources::LoadSprite("UI/Guoqi/" + std::to_string(carInfoItem->Country));
    if (engine::Node* country = countryNode.get())
        if (auto* sprite = country->GetComponent<engine::SpriteRenderer>()) sprite->sprite = flag;
    if (engine::Node* name = nameNode.get())
        if (auto* text = name->GetComponent<engine::TextMesh3D>(); text && carInfoItem) text->text = carInfoItem->Name;

    navAgent = node().GetComponent<engine::NavAgent>();
    // aiRevive is a fraction: 0.3 gives 30, so rolls below 30 start with leftLife at 2 and the
    // others at 1.
    leftLife = GameConfig::aiRevive * 100.f > float(engine::Random::Range(0, 100)) ? 2 : 1;
}

void AICar::BeginGame() { targetPosition = RandomPointFromNavMesh(node().position(), 1.f); }

void AICar::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    CarsController* controller = carsController.get();
    engine::NavAgent* agent = navAgent.get();
    if (!gm) return;   // outside a round (a template on its own): nothing to drive for
    // This comes before the round checks, so a falling car keeps getting the base class's update
    // even when time is up or it is the last one.
    if (willDie) {
        Car::FixedUpdate();
        return;
    }
    if (gm->gameMode == GameModeArena1 && gm->timeUp) {   // the arena round is over: stand still
        if (agent) agent->SetEnabled(false);
        SetVelocity({0.f, 0.f, 0.f});
        return;
    }
    if (gm->gameState == GameStateWaiting || gm->gameState == GameStateReadying) {
        if (agent) agent->SetEnabled(false);
        return;
    }
    if (controller && controller->cars.size() == 1) {
        if (agent) agent->SetEnabled(false);
        VictoryUpdate();
        return;
    }
    if (disableAuto) return;   // a push plays out: physics alone moves the car
    if (std::isinf(targetPosition.x) && targetPosition.x < 0.f) {
        engine::Log::Info("target invail!!!");
        return;
    }
    if (!agent || !controller) return;
    // StopAgent zeroes acceleration and turning as well, so both must be set again on restart or
    // the car would stay put. Speed is set on every driving step.
    if (!agent->enabled()) {
        agent->SetEnabled(true);
        agent->acceleration = 800.f;
        agent->angularSpeed = 400.f;
    }
    agent->speed = currentSpeed;

    // Decision: on arrival, or when a chase has run its time.
    if (pathComplete() || (nextAiMoveType == AICarMoveTypeFollow && target && aiFollowTime >= nextAiFollowTime)) {
        aiFollowTime = 0.f;
        const int r = engine::Random::Range(0, 100);
        // With a probability of 0.4, rolls below 40 chase and the others wander.
        nextAiMoveType = aiFollowProbability * 100.f > float(r) ? AICarMoveTypeFollow : AICarMoveTypeRotate;
        if (nextAiMoveType == AICarMoveTypeFollow) {
            target = controller->getOtherTarget(&node());
            nextAiFollowTime = float(engine::Random::Range(aiFollowMin, aiFollowMax));
        } else {
            targetPosition = RandomPointFromNavMesh(node().position(), 1.f);
        }
    }

    // When few are left, a wanderer without a live victim hunts at once.
    if (nextAiMoveType != AICarMoveTypeFollow) {
        if (controller->LiveCarsAtMost(3) && (!target || IsFalling(target.get()))) {
            // The timer restarts so that the new hunt gets its full time.
            aiFollowTime = 0.f;
            target = controller->getOtherTarget(&node());
            nextAiMoveType = AICarMoveTypeFollow;
        } else {
            agent->SetDestination(targetPosition);
            return;
        }
    }

    if (engine::Node* t = target.get()) {
        // A falling victim's position is no longer copied: the car heads for the last place it was
        // seen instead of following it down. With no target at all, the old targetPosition stands
        // and the chase timer does not run.
        if (!IsFalling(t)) targetPosition = t->position();
        aiFollowTime += world().fixedDeltaTime();
    }
    agent->SetDestination(targetPosition);
}

bool AICar::pathComplete() const {
    const engine::NavAgent* agent = navAgent.get();
    if (!agent) return false;
    const float d = agent->remainingDistance();
    if (std::isinf(d)) return false;
    // A distance of exactly 0 does not count as arrival, nor does a partial path: 0.3 on a
    // complete path is arrival, 0.5 is not.
    return d > 0.f && d < 0.5f && agent->pathStatus() == engine::NavPathStatus::PathComplete;
}

void AICar::LateUpdate() {
    engine::Node* plate = infoNode.get();
    if (!plate) return;
    // The plate has the camera's pitch and no yaw in the world, whatever the
    // car's heading, and keeps its size and clearance as the car grows.
    const engine::Camera* cam = engine::Camera::main();
    const float pitch = cam ? engine::QuatToEuler(cam->node().rotation()).x : 0.f;
    const float heading = engine::QuatToEuler(node().localRotation()).y;
    // Written only on change: every write walks the plate's subtree.
    const glm::vec3 angles(pitch, -heading, 0.f);
    if (glm::normalize(engine::EulerToQuat(angles)) != plate->localRotation()) plate->SetLocalEulerAngles(angles);
    const glm::vec3 s = node().localScale();
    // Dividing by the car's scale cancels what the plate inherits: at scale 2 it gets 0.25, which
    // is 0.5 in the world, and sits at 1.5 * 2.8 = 4.2 in local units. The car's scale must not be
    // zero.
    const glm::vec3 size(0.5f / s.x, 0.5f / s.y, 0.5f / s.z), at(0.f, (s.x - 0.5f) * 2.8f, 0.f);
    if (size != plate->localScale()) plate->SetLocalScale(size);
    if (at != plate->localPosition()) plate->SetLocalPosition(at);
}

void AICar::StopAgent() {
    if (engine::NavAgent* agent = navAgent.get()) {
        agent->speed = 0.f;
        agent->acceleration = 0.f;
        agent->angularSpeed = 0.f;
        agent->SetEnabled(false);
    }
}

void AICar::OnCarCollision(const glm::vec3& collisionPoint, float targetMess) {
    StopAgent();
    CarsController* controller = carsController.get();
    if (!controller) return;
    // An infinite x means there is no contact point, so no effect is made and CollisionEF is not
    // asked.
    if (!std::isinf(collisionPoint.x) && controller->CollisionEF(collisionPoint) && collisionPrefab) {
        engine::Node* effect = world().Instantiate(*collisionPrefab, collisionPoint, glm::quat(1.f, 0.f, 0.f, 0.f));
        world().Destroy(effect, 1.f);
    }
    // The notification carries this car's own mass, so this never ends the
    // reaction early; kept so that a heavier car could keep its plan.
    if (mass() > targetMess) return;
    if (controller->cars.size() == 2 && controller->PlayerIsLive()) return;   // the final duel: never flee
    if (engine::Random::Range(0, 10) < 6) return;
    // The move type stays as it was. A chaser without a target therefore drives to this new point,
    // and decides afresh on arrival.
    target.reset();
    targetPosition = RandomPointFromNavMesh(node().position(), 1.f);
}

void AICar::CarWillExit() {
    Car::CarWillExit();
    // The agent must let go, or it would go on steering a car that is leaving.
    if (engine::NavAgent* agent = navAgent.get()) agent->SetEnabled(false);
    SetPlateVisible(false);
}

// Only the plate is restored here; FixedUpdate turns the agent on again when the car may drive.
void AICar::Revive() {
    Car::Revive();
    SetPlateVisible(true);
}

void AICar::SetPlateVisible(bool visible) {
    if (engine::Node* plate = infoNode.get()) plate->SetActive(visible);
}
