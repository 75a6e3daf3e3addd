#pragma once
// One finished navigation mesh and the queries that run on it. A build is
// immutable once made: the worker thread makes it, the main thread swaps it in
// and queries it, and nothing changes it afterwards.
//
// A full build runs Recast over the sources' bounds inside the build box. When
// the sources are the same as at the last full build and differ only by one
// horizontal scale (and a shift) — the island shrinking — the last full build's
// polygons are scaled instead, which stays within a voxel of a full build as
// long as the scale stays near the last full build's (see kRescaleRange).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavTypes.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavBuildOptions {
    bool clipToSources = true;     // rasterise only the sources' bounds inside the box
    bool flatRasterizer = true;    // flat triangles by rows rather than Recast's per-cell clipping
    bool monotoneRegions = true;   // else watershed (slower: needs a distance field)
    bool detailMesh = false;       // the island is flat; heights come from the polygons
    bool trianglesOnly = true;     // else polygons of up to six corners (slower to build)
    bool rescale = true;           // reuse the last full build when only the scale changed
};

class NavMeshBuild {
public:
    // The scale change against the last full build beyond which a full build runs again.
    static constexpr float kRescaleRange = 0.2f;

    static std::shared_ptr<const NavMeshBuild> Build(const NavMeshBuildSettings& settings,
                                                     const std::vector<NavMeshBuildSource>& sources,
                                                     const NavBounds& bounds, const NavMeshBuild* previous,
                                                     const NavBuildOptions& options = {});
    ~NavMeshBuild();
    NavMeshBuild(const NavMeshBuild&) = delete;
    NavMeshBuild& operator=(const NavMeshBuild&) = delete;

    bool empty() const { return !query_; }
    int polygonCount() const;
    bool rescaled() const { return rescaled_; }   // made by scaling the last full build
    bool failed() const { return failed_; }       // Recast or Detour refused; the mesh is empty (logged where it lands)
    float cellHeight() const { return cellHeight_; }

    // --- queries (main thread) -----------------------------------------------------
    bool SamplePosition(const glm::vec3& p, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas) const;
    bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit, int areaMask = kAllAreas) const;
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path, int areaMask = kAllAreas) const;
    // SamplePosition of p, then Raycast from the point found toward `to`,
    // finding the start's polygon once: what an agent asks every step. False
    // when p is off the mesh (then `blocked` is left alone).
    bool SampleAndRaycast(const glm::vec3& p, float maxDistance, const glm::vec3& to, NavMeshHit& start,
                          NavMeshHit& hit, bool& blocked, int areaMask = kAllAreas) const;
    // The point of the mesh nearest to p inside the box p ± halfExtents.
    bool FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& nearest,
                     int areaMask = kAllAreas) const;

    struct Keyframe;   // what a full build keeps for later rescaling

private:
    NavMeshBuild() = default;

    struct MeshDeleter {
        void operator()(dtNavMesh*) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery*) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::shared_ptr<const Keyframe> keyframe_;
    bool rescaled_ = false;
    bool failed_ = false;
    float cellHeight_ = 0.1f;
};

using NavMeshBuildPtr = std::shared_ptr<const NavMeshBuild>;

}   // namespace engine
