#include "scenery/SharkController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Space.h"
#include "engine/core/World.h"

void SharkController::Start() {
    if (tailPrefab) {
        engine::Node* trail = world().Instantiate(*tailPrefab, &node());
        trail->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        trail->SetLocalPosition(glm::vec3(0.f));
        tarilObj = trail;
    }
    angle = 0.f;
    node().SetPosition({0.f, kDepth, a});
}

void SharkController::Update() {
    const float dt = world().deltaTime();
    angle += dt * angleSpeed;
    const glm::vec3 from = node().position();
    z = a * std::cos(angle);
    x = b * std::sin(angle);
    _pos = {x, from.y, z};
    // Moving a frame-time fraction of the way is what makes it trail the point.
    const glm::vec3 to = from + (_pos - from) * std::clamp(dt, 0.f, 1.f);
    node().SetPosition(to);
    const glm::vec3 moved = to - from;
    // Standing still there is no direction to face: keep the last facing.
    if (moved.x * moved.x + moved.z * moved.z < 1e-12f) return;
    node().SetLocalEulerAngles({0.f, engine::HeadingOf(moved) - 90.f, 0.f});
}
