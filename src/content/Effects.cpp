#include "content/Effects.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/MeshBuilder.h"
#include "content/Visuals.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

engine::MeshPtr ReviveRangeMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        const float r = kReviveRangeRadius;
        m.Ring({0.f, 0.f, 0.f}, r, 0.f, Colour(0x7FE7FF, 0.22f), 48);
        // Dashes round the rim, so the marker's spin shows.
        const int dashes = 16;
        for (int k = 0; k < dashes; ++k) {
            float a0 = float(k) / dashes * glm::two_pi<float>(), a1 = a0 + 0.6f * glm::two_pi<float>() / dashes;
            glm::vec3 o0(std::cos(a0), 0.02f, std::sin(a0)), o1(std::cos(a1), 0.02f, std::sin(a1));
            const float in = r - 0.35f;
            glm::vec4 c = Colour(0xFFFFFF, 0.9f);
            m.Triangle(o0 * glm::vec3(r, 1, r), o1 * glm::vec3(r, 1, r), o1 * glm::vec3(in, 1, in), c);
            m.Triangle(o0 * glm::vec3(r, 1, r), o1 * glm::vec3(in, 1, in), o0 * glm::vec3(in, 1, in), c);
        }
        return m.Build();
    }();
    return mesh;
}

}  // namespace

engine::TemplatePtr ReviveRangePrefab() {
    static const engine::TemplatePtr t = engine::MakeTemplate("ReviveRange", [](engine::Node& root) {
        ShowMesh(root, ReviveRangeMesh(), glm::vec4(1.f), false);
        root.GetComponent<engine::MeshRenderer>()->lit = false;   // a marker reads the same in sun and shade
    });
    return t;
}

void RegisterEffects() { engine::Resources::RegisterTemplate("Prefab/Game/ReviveRange", ReviveRangePrefab()); }

}  // namespace content
