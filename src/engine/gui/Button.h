#pragma once
// A control that reports a click: a press and a release on it by the same
// pointer, without a drag taken by something else in between. A button that
// is not interactable still takes the press (what lies under it gets
// nothing) but does not click, and its graphic is drawn dimmed.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/UIEvent.h"

namespace engine {

class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    UIEvent<> onClick;
    std::string clickSound;   // a sound bank name played on each click; empty: silent
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;   // own flag and every canvas group above
    bool isPressed() const { return pressed_; }
    glm::vec4 tint() const;   // what the drawing multiplies the graphic on this node by

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}   // namespace engine
