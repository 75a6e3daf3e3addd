#pragma once
// Base of everything a canvas draws (images, texts). A graphic with
// raycastTarget set is what presses hit; everything else is see-through.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Camera;
class RectTransform;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;

    RectTransform& rectTransform() const;   // added on first use when the template gave none
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }   // what opacity fades tween
    // Hit by a screen point: shown, a raycast target, inside the rectangle, not
    // refused by a group or by a hit-test filter on this node or above it.
    bool IsHitBy(const glm::vec2& screenPoint, const Camera* eventCamera) const;

    void Awake() override;
};

}   // namespace engine
