/*
 * Finds which props cover the car and eases their alpha down, then back up once the view is clear.
 * Collect stores each child's bounds in its own space on the first LateUpdate; later frames carry
 * them to world space and test them against the line from the camera to the car. The current alpha
 * lives in the renderer's colour, so a fade can turn round midway.
 */
#include "game/PropFader.h"

#include <algorithm>

#include "engine/core/Mesh.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/CarsController.h"
#include "game/GameManager.h"

bool PropFader::HidesAlong(const glm::vec3& a, const glm::vec3& b, const glm::vec3& centre, float radius) {
    const glm::vec3 d = b - a;
    const float len2 = glm::dot(d, d);
    // Clamped to the segment, so a centre level with or beyond either end gives exactly 0 or 1 and
    // does not count as hiding. Halfway along a 10-long line, a centre 1 aside with radius 2
    // hides, as 1 < 4.
    const float t = len2 > 0.f ? std::clamp(glm::dot(centre - a, d) / len2, 0.f, 1.f) : 0.f;
    const glm::vec3 nearest = a + d * t;
    return t > 0.f && t < 1.f && glm::dot(centre - nearest, centre - nearest) < radius * radius;
}

// Once, when the arena first runs: the props do not change during a round.
void PropFader::Collect() {
    collected = true;
    for (size_t i = 0; i < node().childCount(); ++i) {
        auto* r = node().child(i)->GetComponent<engine::MeshRenderer>();
        engine::MeshPtr mesh = r ? r->mesh() : nullptr;
        if (!mesh || mesh->positions.empty()) continue;
        glm::vec3 lo = mesh->positions.front(), hi = lo;
        for (const glm::vec3& p : mesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Half the widest horizontal extent: the trunk's height alone hides nothing.
        props.push_back({r, (lo + hi) * 0.5f, 0.5f * std::max(hi.x - lo.x, hi.z - lo.z)});
    }
}

void PropFader::LateUpdate() {
    if (!collected) Collect();
    const engine::Camera* cam = engine::Camera::main();
    CarsController* controller = GameManager::Instance ? GameManager::Instance->carsControllerForTests() : nullptr;
    const engine::Node* player = controller ? controller->playerCar.get() : nullptr;
    const glm::vec3 eye = cam ? cam->node().position() : glm::vec3(0.f);
    const glm::vec3 car = player ? player->position() + glm::vec3(0.f, 0.3f, 0.f) : glm::vec3(0.f);
    const float step = fadeSpeed * world().deltaTime();
    for (const Prop& p : props) {
        engine::MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        const engine::Node& n = r->node();
        const glm::vec3 scale = n.lossyScale();
        // Without a camera or a player nothing hides, and faded props return to full alpha.
        const bool hides =
            cam && player && HidesAlong(eye, car, n.TransformPoint(p.centre), p.radius * std::max(scale.x, scale.z));
        const float target = hides ? fadedAlpha : 1.f;
        float& a = r->color.a;
        // The min and max stop at the target instead of overshooting. At 4 per second, going from
        // 1 to 0.3 takes about 0.18 s.
        a = a < target ? std::min(target, a + step) : std::max(target, a - step);
    }
}
