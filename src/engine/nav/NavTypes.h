#pragma once
// Plain records shared by the navigation build service, its queries and the
// agents: build sources and settings, the build box, query results.
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Mesh.h"

namespace engine {

struct TerrainData;

constexpr int kAllAreas = -1;   // area mask that accepts every area

// Result of a sample or a ray cast on the navigation mesh.
struct NavMeshHit {
    glm::vec3 position{0.f};   // the sampled point, or where the ray stopped
    glm::vec3 normal{0.f};     // up for a sample; the border's outward normal for a blocked ray
    float distance = std::numeric_limits<float>::infinity();   // from the query point
    bool hit = false;                                          // sample: found; ray cast: blocked before the end
};

enum class NavPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavPath {
    NavPathStatus status = NavPathStatus::PathInvalid;
    std::vector<glm::vec3> corners;   // from the start to the (possibly partial) end
    float Length() const;
};

// An axis-aligned build box.
struct NavBounds {
    glm::vec3 center{0.f};
    glm::vec3 size{0.f};
    glm::vec3 min() const { return center - 0.5f * size; }
    glm::vec3 max() const { return center + 0.5f * size; }
    bool operator==(const NavBounds&) const = default;
};

enum class NavMeshBuildSourceShape { Mesh, Terrain };

// One piece of walkable geometry: a mesh or a height field with its
// source-to-world transform. Holding shared pointers lets a worker build from
// it while the scene goes on changing.
struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Mesh;
    MeshPtr sourceMesh;                           // shape Mesh
    std::shared_ptr<const TerrainData> terrain;   // shape Terrain
    glm::mat4 transform{1.f};
    int area = 0;   // 0 .. 30; area mask bit (1 << area)
};

// Settings of one agent type. Distances in world units, angles in degrees.
struct NavMeshBuildSettings {
    int agentTypeID = 0;
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentSlope = 45.f;    // steepest walkable slope
    float agentClimb = 0.75f;   // highest step
    bool overrideVoxelSize = false;
    float voxelSize = 0.1666667f;   // used when overrideVoxelSize; else agentRadius / 3
    bool overrideTileSize = false;
    int tileSize = 256;   // voxels; see docs/architecture.md for how it is honoured
    bool operator==(const NavMeshBuildSettings&) const = default;
};

}   // namespace engine
