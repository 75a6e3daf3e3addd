#pragma once
// The fifteen arena scenes ("levelScenes" 0..14). Each root holds
//   AiCars      one placeholder per computer-driven car (local positions used),
//   PlayerTemp  the player's start: position and heading,
//   Map         the island: a walkable ground tagged as a navigation source
//               with the navigation-mesh builder, a trigger tagged "Map" over
//               the top, props,
//   Ocean       the sea, with a trigger tagged "OceanDie" below the island.
// The island's top is the plane y = 0; the Map node scales in x and z only.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Template.h"

namespace content {

constexpr int kArenaCount = 15;
// The heights the island's trigger volume spans (see Arenas.cpp).
constexpr float kIslandVolumeBottom = 0.05f, kIslandVolumeTop = 0.85f;

struct ArenaLayout {
    std::vector<glm::vec2> outline;    // the island's edge (x, z) at scale 1, counter-clockwise
    std::vector<glm::vec3> aiStarts;   // placeholders, y = 0
    glm::vec3 playerStart{0.f};
    float playerHeading = 0.f;   // degrees
    float oceanScale = 6.f;      // the "Ocean" node's x and z scale
};
const ArenaLayout& Arena(int index);                   // index 0..14
float IslandRadiusAt(int index, float angleRadians);   // distance from the centre to the edge along (cos a, sin a)

engine::TemplatePtr MakeArenaScene(int index);
// For benchmarks: a 60 x 60 square island with `cars` computer-driven cars on
// a grid round the player's start, built like every arena.
engine::TemplatePtr MakeCrowdArena(int cars);
std::vector<engine::TemplatePtr> ArenaScenes();   // the registered scenes in index order: the round manager's list

void RegisterArenas();   // as "Scene/Arena_<index>"; an arena with more placeholders than drivers is refused

}   // namespace content
