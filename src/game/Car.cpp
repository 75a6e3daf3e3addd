#include "game/Car.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/CarInfoItem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Space.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderScene.h"
#include "game/CarExit.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/Util.h"

namespace {

float Heading(const engine::Node& n) { return engine::QuatToEuler(n.localRotation()).y; }

// The yaw of the horizontal direction from one point to another.
float HeadingFromTo(const glm::vec3& from, const glm::vec3& to) {
    return engine::HeadingOf({to.x - from.x, 0.f, to.z - from.z});
}

bool IsUnset(const glm::vec3& p) { return std::isinf(p.x) && std::isinf(p.y) && std::isinf(p.z); }

GameState CurrentState() { return GameManager::Instance ? GameManager::Instance->gameState : GameStateWaiting; }

}   // namespace

// --- creation, model, each frame ------------------------------------------------

void Car::Start() {
    currentSpeed = speed;
    if (carPrefab) {
        car = world().Instantiate(*carPrefab, &node());
        car->SetLocalPosition({0.f, 0.f, 0.f});
        carCollider = car->Find("Collider");
        carExit = car->Find("Exit");
        if (carExit)
            if (auto* exit = carExit->GetComponent<CarExit>()) exit->carObject = &node();
    } else {
        engine::Log::Warning("[Car] " + node().name() + " has no car body template");
    }
    CreateCarModel();
    rb = node().GetComponent<engine::RigidBody>();
}

void Car::CreateCarModel() {
    if (engine::Node* old = carModel.get()) world().Destroy(old);
    carModel.reset();
    if (!car) return;
    const std::string path = "Prefab/Game/CarModel/GTACar_q" + std::to_string(carModelID);
    engine::TemplatePtr model = engine::Resources::LoadTemplate(path);
    if (!model) {
        engine::Log::Warning("[Car] missing car model " + path);
        return;
    }
    engine::Node* m = world().Instantiate(*model, car.get());
    m->SetLocalPosition({0.f, 0.f, 0.f});
    m->SetLocalEulerAngles({0.f, 180.f, 0.f});
    carModel = m;
    carBody = m->Find("Box001");
    wheelRight1 = m->Find("Car_Wheel_1");
    wheelRight2 = m->Find("Car_Wheel_2");
    wheelLeft1 = m->Find("Car_Wheel_3");
    wheelLeft2 = m->Find("Car_Wheel_4");
}

void Car::Update() {
    const float dt = world().deltaTime();
    const GameState state = CurrentState();

    // Two tail effects while the car is in the race; they go while it falls
    // and come back once it is live again.
    if ((state == GameStatePlaying || state == GameStateResult) && !willDie && !carTailEF1) {
        if (tailPrefab && car) {
            carTailEF1 = world().Instantiate(*tailPrefab, car.get());
            carTailEF1->SetLocalPosition({-0.9f, 0.7f, -1.32f});
            carTailEF2 = world().Instantiate(*tailPrefab, car.get());
            carTailEF2->SetLocalPosition({0.6f, 0.7f, -1.32f});
        }
    } else if (carTailEF1 && willDie) {
        world().Destroy(carTailEF1.get());
        if (carTailEF2) world().Destroy(carTailEF2.get());
        carTailEF1.reset();
        carTailEF2.reset();
    }

    if (willDie) {
        const float a = 60.f * dt;
        node().Rotate({a, a, a});
    } else if (currentSpeed < speed) {
        currentSpeed += 2.f * dt;   // not clamped: may end one step above speed
    }

    // The wheels turn only to be seen: where nothing draws, nobody reads them.
    if (state == GameStatePlaying && engine::RenderScene::Of(world()).drawn()) {
        const glm::vec3 spin{-60.f * currentSpeed * dt, 0.f, 0.f};
        for (engine::NodeHandle* w : {&wheelRight1, &wheelRight2, &wheelLeft1, &wheelLeft2})
            if (engine::Node* n = w->get()) n->Rotate(spin);
    }
}

void Car::FixedUpdate() {
    if (willDie) SetVelocity({0.f, -10.f, 0.f});
}

void Car::VictoryUpdate() {
    SetVelocity({0.f, 0.f, 0.f});
    if (rb) rb->SetKinematic(true);
}

float Car::mass() const { return rb ? rb->mass() : 1.f; }

void Car::SetVelocity(const glm::vec3& v) {
    if (rb) rb->SetVelocity(v);
}

void Car::SetBodyTrigger(bool trigger) {
    engine::Node* collider = carCollider.get();
    engine::Node* body = collider ? collider->Find("Body") : nullptr;
    if (auto* capsule = body ? body->GetComponent<engine::CapsuleCollider>() : nullptr) capsule->SetTrigger(trigger);
}

// --- the push rule ----------------------------------------------------------------

void Car::OnContactBegin(const engine::ContactEvent& e) {
    engine::Node* other = e.other;
    if (!other || !other->CompareTag("Car")) return;
    Car* otherCar = other->GetComponent<Car>();
    if (!otherCar || otherCar->willDie) return;

    StopRoutine(resumeAutoRoutine);
    lastCollisionCar = other;

    const float a = Heading(*other);
    const float mOther = otherCar->mass();
    const float mSelf = mass();

    glm::vec3 p{0.f};
    bool tailSelf = false, tailOther = false;
    if (!e.points.empty()) {
        p = e.points.front();
        tailSelf = CollisionAtTail(node(), p);
        tailOther = CollisionAtTail(*other, p);
    }

    disableAuto = true;
    OnCarCollision({p.x, 1.f, p.z}, mSelf);
    SetVelocity({0.f, 0.f, 0.f});

    // Each car of the pair runs this for itself, so the branches only decide
    // this car's own push; the first that matches wins.
    const float h = Heading(node());
    float direction, size;
    if (tailSelf) {
        // Rammed from behind: the hit that wins rounds. Thrown on along the
        // rammer's line, and harder the heavier the victim has grown, so a
        // big car is not safe from a small one that catches its tail.
        direction = a;
        size = mSelf * collisionSpeed * (mSelf - 1.f + accelerationRate);
    } else if (tailOther) {
        // The rammer bounces straight back: it keeps its line and can chase.
        direction = h + 180.f;
        size = mOther * collisionSpeed;
    } else if (const float d = Util::GetMinAngleByAngles(h, a); d < 20.f || d > 160.f) {
        // Head-on or rubbing side by side: either heading would push the cars
        // along each other, so they are pushed apart, centre from centre.
        direction = HeadingFromTo(other->position(), node().position());
        size = mOther * collisionSpeed;
    } else {
        // A side hit: carried along the hitter's line, by the hitter's weight.
        direction = a;
        size = mOther * collisionSpeed;
    }
    if (rb) rb->AddImpulse(Util::GetForceByAngles(direction, size));
    TakePush(e.points.empty() ? node().position() : p, size, tailSelf || tailOther);
    StartResumeAuto();
}

// Both cars of a bump report it; the mixer makes one sound of the two, as
// loud as the harder push. A push of 6 is an ordinary bump, 10 and more a
// heavy car's tail hit.
void Car::TakePush(const glm::vec3& where, float size, bool tail) {
    lastPush_ = size;
    ++pushCount_;
    const float volume = std::clamp(size / 12.f, 0.15f, 1.f);
    engine::AudioSystem::Of(world()).PlayAt(tail ? "Sound/BumpHard" : "Sound/Bump", where,
                                            {.volume = volume, .volumeJitter = 0.1f, .pitchJitter = 0.08f});
}

bool Car::CollisionAtTail(engine::Node& t, const glm::vec3& p) const {
    const glm::vec3 c = t.position();
    const float dx = p.x - c.x, dz = p.z - c.z;
    // At the very centre dx / dz is NaN, and every test below is false.
    const float phi = glm::degrees(std::atan(dx / dz));
    const float beta = engine::HeadingOf({dx, 0.f, dz});
    const float h = Heading(t);
    const float d = std::fabs(beta - h);
    const float rem = std::fmod(phi - h, 180.f);   // truncating: keeps the sign of phi - h
    if (!(90.f < d && d < 270.f)) return false;
    return std::fabs(rem) < accelerationAngle || std::fabs(rem) > 180.f - accelerationAngle;
}

engine::Routine Car::resumeAuto() {
    if (willDie) co_await engine::NextFrame();
    else co_await engine::Wait(0.2f);
    disableAuto = false;
}

void Car::StartResumeAuto() { resumeAutoRoutine = StartRoutine(resumeAuto()); }

// --- leaving the island, scoring, drowning ---------------------------------------------

void Car::CarWillExit() {
    if (willDie) return;
    willDie = true;
    if (engine::Node* k = lastCollisionCar.get()) {
        if (Car* killer = k->GetComponent<Car>()) {
            killerCarInfoItem = killer->carInfoItem;
            if (!killer->willDie) {
                const int n = scoreNumber + 1;
                killer->scoreNumber += n;
                if (killer->carInfoItem) killer->carInfoItem->SetKilled(killer->carInfoItem->killed() + 1);
                killer->AddScore(n, this);
            }
        }
    }
    SetBodyTrigger(true);   // drop through the island
}

void Car::OnTriggerEnter(const engine::TriggerEvent& e) {
    if (!e.other || !e.other->CompareTag("OceanDie") || died) return;
    died = true;
    engine::AudioSystem::Of(world()).PlayAt("Sound/Splash", node().position(),
                                            {.volumeJitter = 0.1f, .pitchJitter = 0.06f});
    if (CarsController* controller = carsController.get()) controller->CarDie(&node());
}

void Car::AddScore(int /*targetKillNumber*/, Car* /*targetCar*/) {
    if (GameManager::Instance && GameManager::Instance->gameMode == GameModeArena1) return;
    const float s = scaleRate * float(scoreNumber) + 0.5f;
    engine::tween::Scale(node(), glm::vec3(s), 0.5f);
    if (engine::Node* body = carBody.get()) {
        engine::tween::Kill(*body);
        engine::tween::Scale(*body, 1.2f, 0.15f)->OnComplete([h = carBody] {
            if (engine::Node* b = h.get()) engine::tween::Scale(*b, 1.f, 0.15f);
        });
    }
    if (engine::Node* exit = carExit.get()) exit->SetLocalScale({1.f, std::max(0.6f / s, 0.5f), 1.f});
    if (rb) rb->SetMass(messRate * float(scoreNumber) + 1.f);
    if (engine::Node* model = carModel.get()) {
        engine::tween::Kill(*model);
        engine::SequencePtr bump = engine::tween::NewSequence(*model);
        bump->Append(engine::tween::Scale(*model, 1.25f, 0.28f));
        bump->Append(engine::tween::Scale(*model, 1.f, 0.18f));
    }
}

// --- revival ---------------------------------------------------------------------------

void Car::DelayRevive() {
    waitingRevive = true;
    reviveCall = Invoke([this] { Revive(); }, float(GameConfig::revivingTime - 1));
}

void Car::Revive() {
    bool needTestPosition = true;
    if (IsUnset(revivePosition)) {
        revivePosition = RandomRevivePosition();
        needTestPosition = false;
    }
    engine::tween::Kill(node());
    node().SetPosition(revivePosition);
    // Computer-driven cars are heard only in their bumps and falls.
    if (carInfoItem && carInfoItem->isPlayer)
        engine::AudioSystem::Of(world()).Play("Sound/ReviveDrop", {.pitchJitter = 0.05f});
    // The fall tumbled the car about all three axes; it comes back upright,
    // facing the way it faced, or it would drive on tilted.
    node().SetEulerAngles({0.f, engine::QuatToEuler(node().rotation()).y, 0.f});

    if (engine::Node* model = carModel.get()) {
        engine::tween::Kill(*model);
        model->SetLocalPosition({0.f, 5.f, 0.f});
        // Blink: hidden from 0.1 s to 0.2 s and from 0.3 s to 0.4 s.
        auto step = [](engine::NodeHandle h, float to) {
            engine::Node* m = h.get();
            return m ? engine::tween::Scale(*m, to, 0.f) : nullptr;
        };
        engine::NodeHandle h = model;
        step(h, 0.f)->SetDelay(0.1f).OnComplete([h, step] {
            if (auto t = step(h, 1.f))
                t->SetDelay(0.1f).OnComplete([h, step] {
                    if (auto t2 = step(h, 0.f))
                        t2->SetDelay(0.1f).OnComplete([h, step] {
                            if (auto t3 = step(h, 1.f)) t3->SetDelay(0.1f);
                        });
                });
        });
        engine::tween::LocalMove(*model, {0.f, 0.f, 0.f}, 0.5f)
            ->SetEase(engine::Ease::InQuint)
            .OnComplete([this, needTestPosition] { ReviveLanding(needTestPosition); });
    } else {
        Invoke([this, needTestPosition] { ReviveLanding(needTestPosition); }, 0.5f);
    }

    waitingRevive = false;
    leftLife -= 1;
    SetVelocity({0.f, 0.f, 0.f});
    // The body is still a trigger until the model lands: without this it
    // would sink through the island and be made solid again buried in it.
    if (rb) rb->SetUseGravity(false);
    currentSpeed = 0.f;
    killerCarInfoItem.reset();
    lastCollisionCar.reset();
    willDie = false;
    died = false;
}

void Car::ReviveLanding(bool needTestPosition) {
    if (rb) rb->SetUseGravity(true);
    SetBodyTrigger(false);
    engine::NavMeshHit hit;
    const bool good = !needTestPosition || engine::NavSystem::Of(world()).SamplePosition(revivePosition, hit, 0.5f);
    if (good) {
        CarsController* controller = carsController.get();
        if (revivePrefab && !(controller && controller->GameOver())) {
            engine::Node* effect = world().Instantiate(*revivePrefab, &node());
            effect->SetLocalPosition({0.f, 0.f, 0.f});
            world().Destroy(effect, 0.5f);
        }
        ReviveSkill();
    } else {
        CarWillExit();
    }
    revivePosition = {kInf, kInf, kInf};
}

void Car::ReviveSkill() {
    CarsController* controller = carsController.get();
    if (!controller) return;
    const glm::vec3 me = node().position();
    for (engine::Node* other : controller->LiveCar()) {
        if (other == &node()) continue;
        const glm::vec3 d = other->position() - me;
        if (glm::dot(d, d) < reviveSkillRange)
            if (Car* c = other->GetComponent<Car>()) c->BeReviveSkillHit(&node());
    }
}

void Car::BeReviveSkillHit(engine::Node* targetCar) {
    StopRoutine(resumeAutoRoutine);
    lastCollisionCar = targetCar;
    disableAuto = true;
    SetVelocity({0.f, 0.f, 0.f});
    const float m = mass();
    OnCarCollision({kInf, kInf, kInf}, m);
    const float direction = HeadingFromTo(targetCar->position(), node().position());
    const float size = m * collisionSpeed * (m - 1.f + accelerationRate);
    if (rb) rb->AddImpulse(Util::GetForceByAngles(direction, size));
    TakePush(node().position(), size, true);
    StartResumeAuto();
}

glm::vec3 Car::RandomRevivePosition() {
    const glm::vec3 pos = node().position();
    const glm::vec3 center{pos.x, 0.f, pos.z};
    glm::vec3 p{0.f};
    CarsController* controller = carsController.get();
    for (int attempt = 0; attempt < 100; ++attempt) {
        p = RandomPointFromNavMesh(center, safePositionPadding);
        bool occupied = false;
        if (controller)
            for (const engine::NodeHandle& h : controller->cars) {
                engine::Node* other = h.get();
                if (!other || other == &node()) continue;
                const glm::vec3 o = other->position();
                const glm::vec3 v{o.x - p.x, 0.f - p.y, o.z - p.z};
                if (glm::dot(v, v) < 2.f) {
                    occupied = true;
                    break;
                }
            }
        if (!occupied) return p;
    }
    return p;
}

glm::vec3 Car::RandomPointFromNavMesh(const glm::vec3& center, float positionOff) {
    const engine::NavSystem& nav = engine::NavSystem::Of(world());
    for (int attempt = 0; attempt < 100; ++attempt) {
        glm::vec3 result{0.f};
        const bool found = RandomPoint(center, positionRange, result);
        if (positionOff <= 0.f || !found) return result;
        const glm::vec3 ends[] = {result - glm::vec3(positionOff, 0.f, 0.f), result + glm::vec3(positionOff, 0.f, 0.f),
                                  result - glm::vec3(0.f, 0.f, positionOff), result + glm::vec3(0.f, 0.f, positionOff)};
        bool blocked = false;
        for (const glm::vec3& end : ends) {
            engine::NavMeshHit hit;
            if (nav.Raycast(result, end, hit, 1)) {
                blocked = true;
                break;
            }
        }
        if (!blocked) return result;
    }
    return {0.f, 0.f, 0.f};
}

bool Car::RandomPoint(const glm::vec3& center, float r, glm::vec3& result) {
    const engine::NavSystem& nav = engine::NavSystem::Of(world());
    for (int attempt = 0; attempt < 300; ++attempt) {
        const glm::vec3 candidate = center + engine::Random::InsideUnitSphere() * r;
        engine::NavMeshHit hit;
        if (nav.SamplePosition(candidate, hit, 1.f)) {
            result = hit.position;
            return true;
        }
    }
    result = {0.f, 0.f, 0.f};
    return false;
}
