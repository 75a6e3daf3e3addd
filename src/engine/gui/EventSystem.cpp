/*
 * Turns the frame's pointer events into handler calls on the UI nodes they hit, then hands key and
 * text events to the selected input field. A pointer down opens a Press in pointers_ and picks its
 * press and drag targets by walking up from the topmost hit; moves update that entry, and an up or
 * a cancel ends it. Handlers run in the middle of this and may destroy nodes or switch the system
 * off, so targets are kept as handles and a press is checked again before more is done with it.
 */
#include "engine/gui/EventSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/InputField.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Skips inactive receivers, so a node whose only handler is disabled lets HandlerAbove carry on to
// its ancestors.
template <class T>
T* Receiver(Node& n) {
    for (auto& b : n.behaviours())
        if (auto* t = dynamic_cast<T*>(b.get()); t && b->isActiveAndEnabled()) return t;
    return nullptr;
}

// The first node at or above n with an active receiver of T.
template <class T>
Node* HandlerAbove(Node* n) {
    for (; n; n = n->parent())
        if (Receiver<T>(*n)) return n;
    return nullptr;
}

// Calls every active receiver of T on the node. Receivers may destroy or hide
// nodes; handles keep that safe.
template <class T, class F>
void Send(Node* n, F&& call) {
    if (!n) return;
    // Gathered before the first call, because a handler may change the node's list of behaviours
    // while it is being walked. Whether a receiver is active is tested just before its own call,
    // so an earlier one can silence a later one.
    std::vector<Handle<Behaviour>> targets;
    for (auto& b : n->behaviours())
        if (dynamic_cast<T*>(b.get())) targets.emplace_back(b.get());
    for (auto& h : targets)
        if (Behaviour* b = h.get(); b && b->isActiveAndEnabled()) call(*dynamic_cast<T*>(b));
}

// Adds a parent before its children and siblings in order, which is back to front. Children are
// tested even where the parent is missed, while an inactive or departing node drops its whole
// subtree. The break lists a node once however many of its graphics are hit.
void CollectHits(Node& n, const glm::vec2& p, std::vector<Node*>& out) {
    if (!n.activeSelf() || n.destroyDue()) return;
    for (auto& b : n.behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->IsHitBy(p, nullptr)) {
            out.push_back(&n);
            break;
        }
    for (auto& c : n.children()) CollectHits(*c, p, out);
}

}   // namespace

EventSystem& EventSystem::Of(World& world) {
    Input::Of(world);
    if (auto* s = world.GetSystem<EventSystem>()) return *s;
    auto* s = world.AddSystem<EventSystem>();
    s->world_ = &world;
    return *s;
}

void EventSystem::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before cancelling, so a handler that switches the system off again returns early instead
    // of starting a second cancel.
    enabled_ = enabled;
    if (!enabled) CancelAll();
}

void EventSystem::RaycastAll(World& world, const glm::vec2& p, std::vector<Node*>& out) const {
    out.clear();
    for (Canvas* c : Canvas::RootCanvases(world)) CollectHits(c->node(), p, out);
    // Canvases and their nodes were gathered back to front; reversed, the topmost hit comes first,
    // as RaycastTop expects.
    std::reverse(out.begin(), out.end());
}

Node* EventSystem::RaycastTop(World& world, const glm::vec2& p) const {
    std::vector<Node*> hits;
    RaycastAll(world, p, hits);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::SetSelected(Node* node) {
    if (selected_.get() == node) return;
    Node* old = selected_.get();
    // Stored before the calls, so handlers that ask already see the new selection. Null clears it.
    selected_ = node;
    Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(node, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::DispatchInput(World& world) {
    world_ = &world;
    Input& input = Input::Of(world);
    if (!enabled_) return;
    // Hit tests read the rectangles, so these must match the current window and tree before the
    // first event.
    if (!input.pointerEvents().empty()) Canvas::UpdateLayout(world);
    // While this count is above zero, CancelAll keeps the presses it ended, since a pointer method
    // further up the stack may still hold a reference to one.
    ++dispatching_;
    for (const PointerEvent& e : input.pointerEvents()) {
        if (!enabled_) break;   // a handler may switch input off mid-frame
        switch (e.type) {
        case PointerEvent::Down: PointerDown(world, e.id, e.position); break;
        case PointerEvent::Move: PointerMove(world, e.id, e.position); break;
        case PointerEvent::Up: PointerUp(world, e.id, e.position); break;
        }
    }
    if (--dispatching_ == 0) cancelled_.clear();
    if (!enabled_) return;
    // Read after the pointer events, so a field selected by a press in this frame also gets this
    // frame's text.
    Node* sel = selected_.get();
    if (auto* field = sel ? sel->GetComponent<InputField>() : nullptr; field && field->isActiveAndEnabled())
        field->ProcessEvents(input.keyEvents(), input.textEvents());
}

// Handlers see plain pointers, so these are taken afresh from the handles before a round of calls.
void EventSystem::Fill(Press& s) {
    s.data.pointerCurrentRaycast = s.current.get();
    s.data.pointerPressRaycast = s.pressRaycast.get();
    s.data.pointerPress = s.press.get();
    s.data.pointerDrag = s.drag.get();
}

void EventSystem::PointerDown(World& world, int id, const glm::vec2& p) {
    if (pointers_.count(id)) PointerUp(world, id, p);   // a lost release: finish the old press first
    Press& s = pointers_[id];
    s.data = PointerEventData{};
    s.data.pointerId = id;
    s.data.position = s.data.pressPosition = p;
    s.data.eligibleForClick = true;
    // A press on an immediate-mode window (the log console) is the window's alone.
    auto* bridge = world.GetSystem<ImGuiBridge>();
    // Over such a window the hit is null, which leaves no press or drag target and clears the
    // selection.
    Node* hit = bridge && bridge->IsOverWindow(p) ? nullptr : RaycastTop(world, p);
    s.current = s.pressRaycast = hit;
    // A pointer-down handler anywhere above the hit wins over a click handler nearer to it; the
    // latter is only the fallback.
    Node* press = HandlerAbove<IPointerDownHandler>(hit);
    if (!press) press = HandlerAbove<IPointerClickHandler>(hit);
    s.press = press;
    s.drag = HandlerAbove<IDragHandler>(hit);
    SetSelected(press);
    Fill(s);
    Send<IPointerDownHandler>(s.press.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
}

// The address is compared as well as the id, because a cancelled press stays readable after
// leaving pointers_ and a new one may have taken its id.
bool EventSystem::Live(int id, const Press& s) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && &it->second == &s;
}

void EventSystem::PointerMove(World& world, int id, const glm::vec2& p) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;   // hovering: the game has no hover states
    Press& s = it->second;
    s.data.delta = p - s.data.position;
    s.data.position = p;
    s.current = RaycastTop(world, p);
    // Measured from where the press began, so slow movement adds up: with a threshold of 10, three
    // moves of 4 in one direction start the drag on the third, at 12. That same move then sends
    // both OnBeginDrag and OnDrag.
    if (!s.data.dragging && s.drag && glm::length(p - s.data.pressPosition) >= dragThreshold) {
        s.data.dragging = true;
        // The drag belongs to another node than the press: the press is over.
        if (s.press.get() != s.drag.get()) {
            Fill(s);
            Send<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
            if (!Live(id, s)) return;
            // With the press target cleared too, the release sends no second OnPointerUp and no
            // click. A drag taken by the pressed node itself skips this block and can still end in
            // a click.
            s.data.eligibleForClick = false;
            s.press = nullptr;
        }
        Fill(s);
        Send<IBeginDragHandler>(s.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
        if (!Live(id, s)) return;
    }
    if (s.data.dragging) {
        Fill(s);
        Send<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(s.data); });
    }
}

void EventSystem::PointerUp(World& world, int id, const glm::vec2& p) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so a cancel from inside one cannot end this press
    // a second time.
    Press s = it->second;
    pointers_.erase(it);
    s.data.delta = p - s.data.position;
    s.data.position = p;
    s.current = RaycastTop(world, p);
    Fill(s);
    Send<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
    // The release is resolved upwards like the press, so pressing a button's label and releasing
    // on its background still clicks the button.
    Node* clickTarget = HandlerAbove<IPointerClickHandler>(s.current.get());
    if (s.data.eligibleForClick && s.press && clickTarget == s.press.get())
        Send<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    if (s.data.dragging) Send<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
}

// Ends what is under way without clicks, so no handler is left mid-drag.
void EventSystem::CancelAll() {
    // Moving the map leaves its elements where they are, so references held by a running
    // PointerDown or PointerMove stay valid, while Live finds the id gone.
    cancelled_.push_back(std::move(pointers_));
    pointers_.clear();
    for (auto& entry : cancelled_.back()) {
        auto& s = entry.second;   // a plain reference: clang 14 lets no lambda capture a structured binding
        s.data.eligibleForClick = false;
        Fill(s);
        Send<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
        if (s.data.dragging) Send<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    }
    if (dispatching_ == 0) cancelled_.clear();
}

void EventSystemNode::OnEnable() { EventSystem::Of(world()).SetEnabled(true); }
void EventSystemNode::OnDisable() {
    // Looks the system up without Of, so disabling does not create one just to switch it off.
    if (auto* s = world().GetSystem<EventSystem>()) s->SetEnabled(false);
}

}   // namespace engine
