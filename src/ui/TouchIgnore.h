#pragma once
// Makes the element it sits on transparent to presses, so they reach what
// lies beneath.
#include "engine/core/Behaviour.h"
#include "engine/gui/PointerEvents.h"

class TouchIgnore : public engine::Behaviour, public engine::HitTestFilter {
public:
    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const engine::Camera* eventCamera) const override;
};
