#pragma once
// Keeps the arena's navigation mesh in step with the shrinking island: builds
// it from the tagged sources (NavMeshSourceTag) inside a box around a tracked
// node when enabled, and rebuilds it in the background at most once per
// interval while the cars controller reports that the map is changing.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"

class LocalNavMeshBuilder : public engine::Behaviour {
public:
    engine::NodeHandle m_Tracked;         // box centre; none: this node (set in the scene)
    float updateTimeDuration = 1.5f;      // seconds between rebuilds; set by the controller each round
    bool disableDymicNavMesh = false;     // set: no rebuild starts; cleared by the controller while the map shrinks
    float updateTimeAdd = 0.f;            // seconds since the last rebuild
    glm::vec3 m_Size{80.f, 10.f, 80.f};   // build box size
    engine::NavMeshDataPtr m_NavMesh;     // created when enabled
    engine::NavMeshBuildOperationPtr m_Operation;        // the last asynchronous rebuild
    engine::NavMeshDataInstance m_Instance;              // m_NavMesh in the world
    std::vector<engine::NavMeshBuildSource> m_Sources;   // refilled for each build

    void UpdateNavMesh(bool asyncUpdate);
    engine::NavBounds QuantizedBounds() const;
    // Each component rounded down (towards −∞) to a multiple of quant's; a zero quant leaves it.
    static glm::vec3 Quantize(const glm::vec3& v, const glm::vec3& quant);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine RebuildLoop();
};
