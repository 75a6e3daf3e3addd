#pragma once
// The base of every car in the arena: its visible parts, its speed, and the
// rules that make the game — how two cars push each other, when a hit counts
// as a hit at the tail, how a car leaves the island and falls, who gets the
// kill, how the killer grows, and how a drowned car comes back in the arena
// mode. Driving itself is the derived classes' business.
#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

namespace engine {
class RigidBody;
}
class CarsController;
class CarInfoItem;

class Car : public engine::Behaviour {
public:
    static constexpr float kInf = std::numeric_limits<float>::infinity();

    float speed = 7.f;
    float reviveSkillRange = 15.f;   // compared with the squared distance
    float collisionSpeed = 6.f;
    float scaleRate = 0.1f;
    float messRate = 0.05f;
    float accelerationAngle = 45.f;   // half-width of the tail cone, degrees
    float accelerationRate = 1.6f;
    engine::TemplatePtr carPrefab;
    engine::TemplatePtr collisionPrefab;
    engine::TemplatePtr tailPrefab;
    engine::TemplatePtr revivePrefab;
    float positionRange = 10.f;
    float safePositionPadding = 0.f;
    engine::NodeHandle lastCollisionCar;
    engine::Handle<CarsController> carsController;
    std::shared_ptr<CarInfoItem> carInfoItem;
    std::shared_ptr<CarInfoItem> killerCarInfoItem;
    int leftLife = 0;
    engine::Handle<engine::RigidBody> rb;
    bool disableAuto = false;
    bool willDie = false;
    bool died = false;
    engine::NodeHandle car;
    engine::NodeHandle carModel;
    engine::NodeHandle carBody;
    engine::NodeHandle carTailEF1, carTailEF2;
    engine::NodeHandle carCollider;
    engine::NodeHandle carExit;
    float currentSpeed = 0.f;
    int scoreNumber = 0;
    bool waitingRevive = false;
    glm::vec3 revivePosition{kInf, kInf, kInf};
    int carModelID = 1;
    engine::NodeHandle wheelRight1, wheelRight2, wheelLeft1, wheelLeft2;

    // The eleven overridable operations, in their fixed order.
protected:
    void Start() override;   // 1 creation
public:
    virtual void BeginGame() {}   // 2
protected:
    void Update() override;         // 3 each frame
    void FixedUpdate() override;    // 4 each physics step
    void LateUpdate() override {}   // 5
public:
    virtual void DelayRevive();   // 6
    virtual void Revive();        // 7
protected:
    virtual void OnCarCollision(const glm::vec3& /*collisionPoint*/, float /*targetMess*/) {}   // 8
public:
    virtual void DidDie() {}      // 9
    virtual void CarWillExit();   // 10
protected:
    virtual void AddScore(int targetKillNumber, Car* targetCar);   // 11

public:
    void CreateCarModel();
    void VictoryUpdate();
    bool GetWillDie() const { return willDie; }

protected:
    void OnContactBegin(const engine::ContactEvent& e) override;
    void OnTriggerEnter(const engine::TriggerEvent& e) override;

    glm::vec3 RandomRevivePosition();
    glm::vec3 RandomPointFromNavMesh(const glm::vec3& center, float positionOff);
    void SetBodyTrigger(bool trigger);   // the capsule on "Collider/Body"
    float mass() const;
    void SetVelocity(const glm::vec3& v);
    // The last push this car took from a bump, and how many it has taken:
    // the player's car turns them into a shake and a buzz.
    float lastPush() const { return lastPush_; }
    int pushCount() const { return pushCount_; }

private:
    bool CollisionAtTail(engine::Node& t, const glm::vec3& p) const;
    engine::Routine resumeAuto();
    void StartResumeAuto();
    void ReviveLanding(bool needTestPosition);
    void ReviveSkill();
    void BeReviveSkillHit(engine::Node* targetCar);
    bool RandomPoint(const glm::vec3& center, float r, glm::vec3& result);

    void TakePush(const glm::vec3& where, float size, bool tail);

    engine::RoutineId resumeAutoRoutine = 0;
    engine::RoutineId reviveCall = 0;
    float lastPush_ = 0.f;
    int pushCount_ = 0;
};
