/*
 * Decides whether a screen point hits a graphic through a chain of tests, each of which can only
 * refuse. The graphic's own state, groups and rectangle come first, then a walk up the ancestors
 * applies masks and filters.
 */
#include "engine/gui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return Rect(node()); }

void Graphic::Awake() { Rect(node()); }

bool Graphic::IsHitBy(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    if (!CanvasGroup::BlocksRaycastsAt(node())) return false;
    if (!RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera)) return false;
    for (const Node* n = &node(); n; n = n->parent()) {
        auto* mask = n->GetComponent<RectMask>();
        // A mask does not clip the graphic on its own node, only those below it; a disabled one is
        // ignored.
        auto* maskRect = mask && mask->enabled() && n != &node() ? n->GetComponent<RectTransform>() : nullptr;
        if (maskRect && !RectangleContainsScreenPoint(*maskRect, screenPoint, eventCamera)) return false;
        for (auto& b : n->behaviours()) {
            auto* filter = dynamic_cast<const HitTestFilter*>(b.get());
            if (filter && b->isActiveAndEnabled() && !filter->IsRaycastLocationValid(screenPoint, eventCamera))
                return false;
        }
        // The walk ends after the root canvas's own mask and filters were tested; a nested canvas
        // does not stop it.
        if (n->GetComponent<Canvas>() && n->GetComponent<Canvas>()->isRootCanvas()) break;
    }
    return true;
}

}   // namespace engine
