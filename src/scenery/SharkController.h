#pragma once
// A shark with a trail circling the island on an ellipse in the sea. It
// chases the ellipse point a little behind instead of sitting on it, and
// faces where it swims. Touches no game state.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"

class SharkController : public engine::Behaviour {
public:
    engine::TemplatePtr tailPrefab;   // the trail effect, set in the scene
    float a = 15.f;                   // half-axis along world Z
    float b = 15.f;                   // half-axis along world X
    float angleSpeed = 0.5f;          // radians per second

    static constexpr float kDepth = -1.8f;   // swims just below the surface

protected:
    void Start() override;
    void Update() override;

private:
    engine::NodeHandle tarilObj;
    float angle = 0.f;
    float z = 0.f;
    float x = 0.f;
    glm::vec3 _pos{0.f};
};
