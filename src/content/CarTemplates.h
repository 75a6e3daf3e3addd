#pragma once
// The car templates: the body every car instantiates under itself
// (carPrefab) and the two car nodes the arena assembly instantiates
// (aiCarPrefab, playerCarPrefab). Car nodes are tagged "Car", carry a rigid
// body of mass 1 and stand at scale 0.5, the size the growth rule starts from.
#include "engine/core/Template.h"

namespace content {

constexpr float kCarStartScale = 0.5f;

// Car body, in the car node's unscaled space: a capsule along z from nose to
// tail standing on y = 0, and the exit marker, a thin upright trigger.
constexpr float kCarCapsuleRadius = 0.95f;
constexpr float kCarCapsuleLength = 2.7f;
constexpr float kExitMarkerHeight = 1.f;

engine::TemplatePtr CarBodyPrefab();     // "Car": Collider/Body, Exit, Car_Crown
engine::TemplatePtr AICarPrefab();       // the computer-driven car: agent and name plate
engine::TemplatePtr PlayerCarPrefab();   // the player's car: kill tip and arrow

void RegisterCarTemplates();   // "Prefab/Game/Car", "Prefab/Game/AICar", "Prefab/Game/PlayerCar"

}   // namespace content
