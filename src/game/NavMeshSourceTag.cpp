/*
 * Keeps shared lists of the meshes and terrains on enabled tagged nodes and turns them into build
 * sources on request. Enabling a tag adds its entries and disabling removes them; Collect reads
 * positions at the time of the call, so a node that moved or shrank is picked up by the next
 * build.
 */
#include "game/NavMeshSourceTag.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"

std::vector<engine::Handle<engine::MeshFilter>> NavMeshSourceTag::m_Meshes;
std::vector<engine::Handle<engine::Terrain>> NavMeshSourceTag::m_Terrains;

namespace {
// Drops the first entry naming target, and any entry whose target is gone.
template <class T>
void Forget(std::vector<engine::Handle<T>>& list, const T* target) {
    if (target) {
        // One entry only: two tags on one node each add their own, and disabling one must leave
        // the other's.
        const auto it = std::find_if(list.begin(), list.end(), [&](const engine::Handle<T>& h) { return h == target; });
        if (it != list.end()) list.erase(it);
    }
    std::erase_if(list, [](const engine::Handle<T>& h) { return h == nullptr; });
}
}   // namespace

void NavMeshSourceTag::OnEnable() {
    if (auto* mesh = node().GetComponent<engine::MeshFilter>()) m_Meshes.emplace_back(mesh);
    if (auto* terrain = node().GetComponent<engine::Terrain>()) m_Terrains.emplace_back(terrain);
}

void NavMeshSourceTag::OnDisable() {
    // If the component is already gone this passes null, and Forget just clears out dead entries.
    Forget(m_Meshes, node().GetComponent<engine::MeshFilter>());
    Forget(m_Terrains, node().GetComponent<engine::Terrain>());
}

void NavMeshSourceTag::Collect(std::vector<engine::NavMeshBuildSource>& sources) {
    sources.clear();
    for (const auto& m : m_Meshes) {
        // A filter may be listed before it has a mesh; it is skipped until then.
        if (m == nullptr || !m->mesh) continue;
        engine::NavMeshBuildSource s;
        s.shape = engine::NavMeshBuildSourceShape::Mesh;
        s.sourceMesh = m->mesh;
        s.transform = m->node().localToWorld();
        s.area = 0;
        sources.push_back(std::move(s));
    }
    for (const auto& t : m_Terrains) {
        if (t == nullptr) continue;
        engine::NavMeshBuildSource s;
        s.shape = engine::NavMeshBuildSourceShape::Terrain;
        s.terrain = t->terrainData;
        // A terrain is never rotated or scaled: its node places its corner only.
        s.transform = glm::translate(glm::mat4(1.f), t->node().position());
        s.area = 0;
        sources.push_back(std::move(s));
    }
}
