#include "game/LocalNavMeshBuilder.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "game/ArenaNavSettings.h"
#include "game/NavMeshSourceTag.h"

void LocalNavMeshBuilder::OnEnable() {
    auto& nav = engine::NavSystem::Of(world());
    m_NavMesh = std::make_shared<engine::NavMeshData>();
    m_Instance = nav.AddNavMeshData(m_NavMesh);
    if (m_Tracked == nullptr) m_Tracked = &node();
    // The first mesh is there before the builder's first frame.
    UpdateNavMesh(false);
}

void LocalNavMeshBuilder::OnDisable() { engine::NavSystem::Of(world()).RemoveNavMeshData(m_Instance); }

void LocalNavMeshBuilder::Start() { StartRoutine(RebuildLoop()); }

engine::Routine LocalNavMeshBuilder::RebuildLoop() {
    updateTimeAdd = updateTimeDuration;   // the first pass may rebuild at once
    for (;;) {
        if (updateTimeAdd >= updateTimeDuration && !disableDymicNavMesh) {
            UpdateNavMesh(true);
            updateTimeAdd = 0.f;
            disableDymicNavMesh = true;
        }
        updateTimeAdd += world().deltaTime();
        if (!m_Operation || m_Operation->isDone()) {
            co_await engine::NextFrame();
        } else {
            // Only a plain pointer in the predicate: g++ 12 can destroy the
            // temporaries of a co_await expression twice, and a shared_ptr
            // captured there loses a reference each time. The operation lives
            // in m_Operation until the next rebuild, which waits for this.
            const engine::NavMeshBuildOperation* op = m_Operation.get();
            co_await engine::Until([op] { return op->isDone(); });
        }
    }
}

void LocalNavMeshBuilder::UpdateNavMesh(bool asyncUpdate) {
    NavMeshSourceTag::Collect(m_Sources);
    const engine::NavMeshBuildSettings settings = ArenaNavSettings();
    const engine::NavBounds box = QuantizedBounds();
    auto& nav = engine::NavSystem::Of(world());
    if (asyncUpdate) m_Operation = nav.UpdateNavMeshDataAsync(m_NavMesh, settings, m_Sources, box);
    else nav.UpdateNavMeshData(m_NavMesh, settings, m_Sources, box);
}

engine::NavBounds LocalNavMeshBuilder::QuantizedBounds() const {
    const glm::vec3 c = m_Tracked != nullptr ? m_Tracked->position() : node().position();
    return {Quantize(c, 0.1f * m_Size), m_Size};
}

glm::vec3 LocalNavMeshBuilder::Quantize(const glm::vec3& v, const glm::vec3& quant) {
    glm::vec3 out = v;
    for (int i = 0; i < 3; ++i)
        if (quant[i] != 0.f) out[i] = quant[i] * std::floor(v[i] / quant[i]);
    return out;
}
