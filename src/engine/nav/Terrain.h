#pragma once
// A height field on a node: a regular grid of heights over a rectangle whose
// corner is the node's position. It is a navigation source only; no arena
// draws or collides with one yet.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

struct TerrainData {
    int samplesX = 0;             // grid points along x (≥ 2 to hold any triangle)
    int samplesZ = 0;             // grid points along z
    glm::vec2 size{0.f};          // extent along x and z from the node's position
    std::vector<float> heights;   // samplesX × samplesZ, row by row along z, in world units

    float HeightAt(int x, int z) const { return heights[size_t(z) * size_t(samplesX) + size_t(x)]; }
    bool valid() const {
        return samplesX >= 2 && samplesZ >= 2 && heights.size() == size_t(samplesX) * size_t(samplesZ);
    }
    // Appends the grid as triangles, in the terrain's own space, to positions/indices.
    void Triangulate(std::vector<glm::vec3>& positions, std::vector<unsigned>& indices) const;
};

class Terrain : public Behaviour {
public:
    std::shared_ptr<const TerrainData> terrainData;
};

}   // namespace engine
