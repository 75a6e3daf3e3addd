#pragma once
// The steering surface: a drag anywhere on it turns the player's car towards
// the direction from the drag's start to the finger.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/gui/PointerEvents.h"

class PlayerEvent : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    glm::vec3 startPoint{0.f};

    void OnPointerDown(const engine::PointerEventData&) override {}
    void OnPointerUp(const engine::PointerEventData&) override {}
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    // The point of the pressed element's plane under the pointer, or zero.
    static glm::vec3 PositionWithEventData(const engine::PointerEventData& e);
};
