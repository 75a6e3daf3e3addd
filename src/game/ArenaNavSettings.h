#pragma once
// How the arenas' navigation meshes are built: voxel 0.24, radius 0.05, flat
// and no climb. The navigation tests and benchmarks build with these very
// settings, so a change here is a change they see. Header only, so that they
// need not link the round's library for a handful of numbers.
#include "engine/nav/NavSystem.h"

inline engine::NavMeshBuildSettings ArenaNavSettings() {
    engine::NavMeshBuildSettings s = engine::NavSystem::GetSettingsByID(0);
    s.overrideVoxelSize = true;
    s.voxelSize = 0.24f;
    s.overrideTileSize = true;
    s.tileSize = 8;
    s.agentSlope = 0.f;
    s.agentRadius = 0.05f;
    s.agentClimb = 0.f;
    return s;
}
