/*
 * Turns a height grid into triangles appended to the caller's arrays, which stay untouched when
 * the grid is not valid.
 */
#include "engine/nav/Terrain.h"

namespace engine {

void TerrainData::Triangulate(std::vector<glm::vec3>& positions, std::vector<unsigned>& indices) const {
    if (!valid()) return;
    const unsigned base = unsigned(positions.size());
    const float dx = size.x / float(samplesX - 1), dz = size.y / float(samplesZ - 1);
    for (int z = 0; z < samplesZ; ++z)
        for (int x = 0; x < samplesX; ++x) positions.emplace_back(float(x) * dx, HeightAt(x, z), float(z) * dz);
    // Wound so that the face normal of a flat cell points up.
    for (int z = 0; z + 1 < samplesZ; ++z)
        for (int x = 0; x + 1 < samplesX; ++x) {
            // base skips vertices already in the list. With base 0 and samplesX 3, the first cell
            // has corners 0, 1, 3, 4 and gives triangles 0 3 1 and 1 3 4.
            const unsigned a = base + unsigned(z * samplesX + x), b = a + 1, c = a + unsigned(samplesX), d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
}

}   // namespace engine
