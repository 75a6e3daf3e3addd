#pragma once
// Island-shaped test geometry (a flat-topped prism over a regular polygon,
// closed, wound counter-clockwise seen from outside) and the build settings
// the arenas use, for the navigation tests and benchmarks.
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Mesh.h"
#include "engine/nav/NavSystem.h"
#include "game/ArenaNavSettings.h"

namespace testing_support {

inline engine::MeshPtr IslandMesh(float radius, float top = 0.5f, float bottom = -1.f, int sides = 48) {
    auto m = std::make_shared<engine::Mesh>();
    const auto ring = [&](float y) {
        for (int i = 0; i < sides; ++i) {
            const float a = 6.2831853f * float(i) / float(sides);
            m->positions.emplace_back(radius * std::sin(a), y, radius * std::cos(a));
        }
    };
    ring(top);
    ring(bottom);
    m->positions.emplace_back(0.f, top, 0.f);
    m->positions.emplace_back(0.f, bottom, 0.f);
    const unsigned n = unsigned(sides), ct = 2 * n, cb = 2 * n + 1;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned j = (i + 1) % n;
        m->indices.insert(m->indices.end(), {ct, i, j});
        m->indices.insert(m->indices.end(), {cb, n + j, n + i});
        m->indices.insert(m->indices.end(), {i, n + i, n + j, i, n + j, j});
    }
    return m;
}

// The arenas' own settings: the tests see any change to them.
inline engine::NavMeshBuildSettings IslandSettings() { return ArenaNavSettings(); }

}   // namespace testing_support
