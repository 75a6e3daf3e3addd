#pragma once
// A window onto content taller (or wider) than itself, moved by dragging; the
// content never leaves a gap at the window's edges. No inertia.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/gui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Handle<RectTransform> content;   // a child of this node (or of a viewport that fills it)
    bool vertical = true;
    bool horizontal = false;

    void ClampContent();   // pulls the content back inside the rules above
    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}
};

}   // namespace engine
