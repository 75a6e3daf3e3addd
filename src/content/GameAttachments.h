#pragma once
// Where the templates and the main scene receive the game's behaviours that
// the content does not attach itself (the cars' classes, the round manager,
// the screen manager, the victory camera), with their editor-set values. The
// templates build every physical and visual part themselves; these functions
// add the game's classes on top.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Template.h"

namespace content {

struct CarPrefabs {
    engine::TemplatePtr carPrefab;         // the car body: Collider/Body, Exit, Car_Crown
    engine::TemplatePtr collisionPrefab;   // stars where two cars bump
    engine::TemplatePtr tailPrefab;        // a short trail, shown twice at the rear
    engine::TemplatePtr revivePrefab;      // a ring when a car comes back
};

struct AICarNodes {
    engine::Node* infoNode = nullptr;      // the name plate
    engine::Node* nameNode = nullptr;      // its 3D text
    engine::Node* countryNode = nullptr;   // its flag sprite
};

struct PlayerCarNodes {
    engine::Node* killTipNode = nullptr;   // "+n" over the car after a kill, hidden when idle
    engine::Node* arrowObj = nullptr;      // the marker over the player's car
};

void AttachAICar(engine::Node& car, const CarPrefabs& prefabs, const AICarNodes& nodes);
void AttachPlayerCar(engine::Node& car, const CarPrefabs& prefabs, const PlayerCarNodes& nodes);
void AttachCarExit(engine::Node& exit);   // the exit marker's CarExit

// The round manager's editor-set values.
struct RoundManagerValues {
    std::vector<engine::TemplatePtr> levelScenes;
    engine::TemplatePtr aiCarPrefab;
    engine::TemplatePtr playerCarPrefab;
    engine::Node* victoryCm = nullptr;   // starts inactive; its node shows the victory confetti
    int PlayerCountryCode = 1;
    float mapScaleRate = 0.01f;
    float arenaMapScaleRateAdd = 2.f;
    glm::vec3 mapMinScale{0.3f, 1.f, 0.3f};
};

void AttachRoundManager(engine::Node& node, const RoundManagerValues& values);   // GameManager
void AttachScreenManager(engine::Node& node);                                    // UIManager and its panels
void AttachVictoryCamera(engine::Node& victoryCm, engine::Node& confetti);       // VicotryCamera, victoryEF

}   // namespace content
