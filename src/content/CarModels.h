#pragma once
// The cars' looks: 23 designs of cute rounded bumper cars with eyes. The
// in-round models "Prefab/Game/CarModel/GTACar_q<n>" and the garage models
// "Prefab/Game/CarModel_<id>" (both 1..23) share the designs, so a car looks
// the same in the garage and in the arena. The computer-driven cars and the
// lobby's arrows use round models 1..12 only; 13..23 are there for a player
// who chose one of those cars in the garage.
#include <cstdint>

#include "engine/core/Mesh.h"
#include "engine/core/Template.h"

namespace content {

constexpr int kCarDesignCount = 23;

// The meshes of one design, in model space: +y up, the car's nose towards -z
// (the car body turns the model 180 degrees to face its heading), wheels
// centred on their own origin and turning about x.
struct CarMeshes {
    engine::MeshPtr body;   // shell, bumper, canopy and decorations
    engine::MeshPtr eyes;
    engine::MeshPtr tail;          // tail lights and exhaust
    engine::MeshPtr wheel;         // one wheel, axle along x
    engine::MeshPtr glow;          // a soft halo around the body (garage highlight)
    glm::vec3 wheelPositions[4];   // right front, right rear, left front, left rear
};
const CarMeshes& CarDesignMeshes(int id);   // id 1..23; built once, then shared

engine::TemplatePtr MakeRoundCarModel(int n);     // "GTACar_q<n>": Box001 and Car_Wheel_1..4
engine::TemplatePtr MakeGarageCarModel(int id);   // "CarModel_<id>": Car_body (Car_Glow), Car_Eyes, Car_Tail

void RegisterCarModels();

}   // namespace content
