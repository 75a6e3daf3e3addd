#pragma once
// The registry of one round's arena: the cars still in the round, the end
// conditions, the shrinking island, the arena countdown, victim choice and
// the throttle of collision effects.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

class Car;
class CarInfoItem;
class LocalNavMeshBuilder;

class CarsController : public engine::Behaviour {
public:
    std::vector<engine::NodeHandle> cars;                    // computer-driven cars first, the player's car last
    std::vector<std::shared_ptr<CarInfoItem>> carInfoList;   // the round's entrants, in cars order
    engine::NodeHandle playerCar;
    engine::NodeHandle mapBox;
    // Keys compare by exact equality of the three coordinates.
    std::map<std::tuple<float, float, float>, std::int64_t> collisionEFTime;
    std::optional<std::string> killerName;   // the name of the car that killed the player
    std::vector<std::shared_ptr<CarInfoItem>> killCarInfoList;
    engine::Handle<LocalNavMeshBuilder> localNavMesh;
    glm::vec3 originMapScale{1.f};
    float timeAdd = 0.f;
    float mapScaleRate = 0.01f;

    void GameBegin();
    bool GameOver() const;
    bool Victory() const;
    void CarDie(engine::Node* node);
    std::vector<engine::Node*> LiveCar() const;
    int LiveCarCount() const;
    bool LiveCarsAtMost(int n) const;   // counts no further than it must
    engine::Node* getOtherTarget(engine::Node* asking) const;
    bool PlayerIsLive() const;
    bool CollisionEF(const glm::vec3& point);
    int PlayerLeftLife() const;
    void SetPlayerLeftLife(int life);
    void DebugVictory();

protected:
    void Start() override;
    void Update() override;

private:
    bool IsCarLive(engine::Node* node) const;
    int CountLive(int stopAfter) const;   // the live cars, or stopAfter + 1 once there are more
    engine::Routine ExecuteAfterTime(engine::NodeHandle car, float time);
};
