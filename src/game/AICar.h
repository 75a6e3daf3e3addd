#pragma once
// The computer-driven car: it wanders to random points of the navigation mesh
// or hunts another car, more often the higher the player's ranking level, and
// wears a name plate with its driver's name and flag.
#include <limits>

#include "game/Car.h"
#include "game/GameTypes.h"

namespace engine {
class NavAgent;
}

class AICar : public Car {
public:
    static constexpr float kNone = -std::numeric_limits<float>::infinity();

    int aiFollowMin = 2;                // seconds
    int aiFollowMax = 5;                // exclusive
    float aiFollowProbability = 0.2f;   // replaced at creation by the player's level
    engine::NodeHandle infoNode;
    engine::NodeHandle nameNode;
    engine::NodeHandle countryNode;
    engine::NodeHandle target;
    glm::vec3 targetPosition{kNone, kNone, kNone};
    engine::Handle<engine::NavAgent> navAgent;
    float aiFollowTime = 0.f;
    float nextAiFollowTime = 0.f;
    AICarMoveType nextAiMoveType = AICarMoveTypeRotate;

protected:
    void Start() override;

public:
    void BeginGame() override;

protected:
    void FixedUpdate() override;
    void LateUpdate() override;

public:
    void Revive() override;

protected:
    void OnCarCollision(const glm::vec3& collisionPoint, float targetMess) override;

public:
    void CarWillExit() override;

private:
    bool pathComplete() const;
    void StopAgent();
    void SetPlateVisible(bool visible);
};
