/*
 * Keeps a pressed flag between pointer down and up for the tint, and turns a click into the
 * optional sound followed by onClick.
 */
#include "engine/gui/Button.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/gui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(node()); }

glm::vec4 Button::tint() const {
    if (!IsInteractable()) return disabledTint;
    return pressed_ ? pressedTint : glm::vec4(1.f);
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) {
    // Asked again here, since a canvas group above may have turned inert between the press and the
    // release.
    if (!IsInteractable()) return;
    if (!clickSound.empty()) AudioSystem::Of(world()).Play(clickSound, {.volume = 0.6f, .pitchJitter = 0.04f});
    onClick.Invoke();
}

}   // namespace engine
