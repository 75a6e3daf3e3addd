#pragma once
// Marks a node's mesh and terrain as walkable geometry for the arena's
// navigation mesh (see LocalNavMeshBuilder).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Mesh.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Terrain.h"

class NavMeshSourceTag : public engine::Behaviour {
public:
    // Every enabled tagged node's mesh and terrain, shared by all tags.
    static std::vector<engine::Handle<engine::MeshFilter>> m_Meshes;
    static std::vector<engine::Handle<engine::Terrain>> m_Terrains;

    // Refills sources: meshes first, then terrains, each in list order; gone entries are skipped.
    static void Collect(std::vector<engine::NavMeshBuildSource>& sources);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
