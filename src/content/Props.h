#pragma once
// Island props and sea creatures: low-poly meshes, built once and shared.
#include <cstdint>

#include "engine/core/Mesh.h"

namespace content {

engine::MeshPtr PalmMesh();   // about 3.2 high, trunk at the origin
engine::MeshPtr RockMesh(int variant);
engine::MeshPtr HutMesh();     // about 1.8 across, 2.4 high
engine::MeshPtr SharkMesh();   // nose along +x, fin up; its node swims below the surface
engine::MeshPtr BuoyMesh();

}   // namespace content

namespace content {

engine::MeshPtr CrownMesh();   // a little gold crown, about 0.7 across, standing on y = 0
engine::MeshPtr ArrowMesh();   // a marker arrow pointing down at the origin
engine::MeshPtr RingMesh(float outer, float inner, std::uint32_t rgb, float alpha);   // flat, facing up

}   // namespace content

namespace content {

constexpr float kFrogScale = 1.5f;
engine::MeshPtr FrogMesh();   // a sitting frog, about 0.9 × kFrogScale long, facing +z

}   // namespace content
