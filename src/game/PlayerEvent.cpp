/*
 * Converts pointer positions to world points on the touched element and sends the vector from the
 * drag's start to GameManager, which also hears when the drag ends.
 */
#include "game/PlayerEvent.h"

#include "engine/core/Node.h"
#include "engine/gui/RectTransform.h"
#include "game/GameManager.h"

glm::vec3 PlayerEvent::PositionWithEventData(const engine::PointerEventData& e) {
    engine::Node* element = e.pointerCurrentRaycast;
    const engine::RectTransform* rect = element ? element->GetComponent<engine::RectTransform>() : nullptr;
    glm::vec3 world{0.f};
    if (rect && engine::ScreenPointToWorldPointInRectangle(*rect, e.position, e.pressEventCamera, world)) return world;
    return {0.f, 0.f, 0.f};
}

void PlayerEvent::OnBeginDrag(const engine::PointerEventData& e) { startPoint = PositionWithEventData(e); }

void PlayerEvent::OnDrag(const engine::PointerEventData& e) {
    // Measured from the start of the drag, not from the previous event, so the heading follows the
    // whole stroke.
    if (GameManager::Instance) GameManager::Instance->RotatePlayerCar(PositionWithEventData(e) - startPoint);
}

void PlayerEvent::OnEndDrag(const engine::PointerEventData&) {
    if (GameManager::Instance) GameManager::Instance->RotateEndPlayerCar();
}
