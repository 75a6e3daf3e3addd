/*
 * Each query walks from the node itself up to its root on every call, so a changed group counts at
 * once.
 */
#include "engine/gui/CanvasGroup.h"

#include "engine/core/Node.h"

namespace engine {

float CanvasGroup::AlphaOf(const Node& n) {
    float a = 1.f;
    // Disabled groups leave the product alone: 0.5 under an enabled 0.4 gives 0.2, and no group
    // gives 1.
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::InteractableAt(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

}   // namespace engine
