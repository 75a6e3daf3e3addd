#pragma once
// Simple polygons in the plane, as outlines of islands and extruded solids:
// the drawing's mesh and the collision's prism both start from these.
#include <vector>

#include <glm/glm.hpp>

namespace engine::polygon {

float SignedArea(const std::vector<glm::vec2>& poly);   // positive counter-clockwise
// Without repeated neighbours (the closing point included), counter-clockwise;
// empty when fewer than three points enclose an area.
std::vector<glm::vec2> CleanOutline(const std::vector<glm::vec2>& outline);
// Ear clipping of a polygon with positive signed area; returns index triples.
std::vector<int> Triangulate(const std::vector<glm::vec2>& poly);

}   // namespace engine::polygon
