#pragma once
// Where the car templates receive the round's behaviours (Car and its
// AICar / PlayerCar, CarExit) with their editor-set values. The templates
// build every physical and visual part themselves; these functions add the
// game's classes on top, so the templates stay complete without them.
#include "engine/core/Node.h"
#include "engine/core/Template.h"

namespace content {

struct CarPrefabs {
    engine::TemplatePtr carPrefab;        // the car body: Collider/Body, Exit, Car_Crown
    engine::TemplatePtr collisionPrefab;  // stars where two cars bump
    engine::TemplatePtr tailPrefab;       // a short trail, shown twice at the rear
    engine::TemplatePtr revivePrefab;     // a ring when a car comes back
};

struct AICarNodes {
    engine::Node* infoNode = nullptr;     // the name plate
    engine::Node* nameNode = nullptr;     // its 3D text
    engine::Node* countryNode = nullptr;  // its flag sprite
};

struct PlayerCarNodes {
    engine::Node* killTipNode = nullptr;  // "+n" over the car after a kill, hidden when idle
    engine::Node* arrowObj = nullptr;     // the marker over the player's car
};

void AttachAICar(engine::Node& car, const CarPrefabs& prefabs, const AICarNodes& nodes);
void AttachPlayerCar(engine::Node& car, const CarPrefabs& prefabs, const PlayerCarNodes& nodes);
void AttachCarExit(engine::Node& exit);   // the exit marker's CarExit

}  // namespace content
