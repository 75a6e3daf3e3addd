#include "engine/gui/ScrollRect.h"

#include "engine/core/Node.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"

namespace engine {

namespace {
// How far the content must move along one axis: its start may not come inside
// the window, and when it is longer than the window its end may not either.
float Correction(float viewLo, float viewHi, float lo, float hi, bool fromTop) {
    if (fromTop) {
        if (hi - lo <= viewHi - viewLo || hi < viewHi) return viewHi - hi;   // short content sits at the top
        if (lo > viewLo) return viewLo - lo;
        return 0.f;
    }
    if (hi - lo <= viewHi - viewLo || lo > viewLo) return viewLo - lo;   // short content sits at the left
    if (hi < viewHi) return viewHi - hi;
    return 0.f;
}
}   // namespace

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    float scale = c->node().parent() ? c->node().parent()->lossyScale().x : 1.f;
    // Screen y runs down, UI space up.
    glm::vec2 step{horizontal ? e.delta.x / scale : 0.f, vertical ? -e.delta.y / scale : 0.f};
    c->SetAnchoredPosition(c->anchoredPosition() + step);
    ClampContent();
}

void ScrollRect::ClampContent() {
    RectTransform* c = content.get();
    if (!c || !c->node().parent()) return;
    UIRect view = Rect(node()).WorldRect(), r = c->WorldRect();
    float scale = c->node().parent()->lossyScale().x;
    glm::vec2 fix{0.f};
    if (horizontal) fix.x = Correction(view.x, view.x + view.width, r.x, r.x + r.width, false);
    if (vertical) fix.y = Correction(view.y, view.y + view.height, r.y, r.y + r.height, true);
    if (fix != glm::vec2(0.f)) c->SetAnchoredPosition(c->anchoredPosition() + fix / scale);
}

}   // namespace engine
