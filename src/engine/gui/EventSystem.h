#pragma once
// Routes this frame's pointer, key and text events (engine::Input) to the UI
// in step 1 of the frame. Each pointer event goes to the top-most element
// under the pointer: the canvases back to front, each tree in drawing order,
// later on top. A press goes to the first node at or above the hit element
// that handles pointer-down (else click); a move beyond dragThreshold starts a
// drag on the first node that handles drags; a release sends pointer-up to the
// pressed node, a click when it lands on the same handler, and drag-end.
// Keys and text go to the selected node (the input field that took the last
// press). Switched off, it drops every event and ends the presses under way.
#include <deque>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/gui/PointerEvents.h"

namespace engine {

class EventSystem : public WorldSystem {
public:
    static EventSystem& Of(World& world);   // adds itself (and Input) on first use

    float dragThreshold = 10.f;   // screen pixels a press moves before it becomes a drag

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    Node* RaycastTop(World& world, const glm::vec2& screenPoint) const;   // top-most element hit, or nullptr
    void RaycastAll(World& world, const glm::vec2& screenPoint, std::vector<Node*>& out) const;   // top first

    Node* currentSelected() const { return selected_.get(); }
    void SetSelected(Node* node);   // deselects the previous node first

    void DispatchInput(World& world) override;

private:
    struct Press {
        PointerEventData data;
        NodeHandle current, pressRaycast, press, drag;
    };
    void PointerDown(World& world, int id, const glm::vec2& p);
    void PointerMove(World& world, int id, const glm::vec2& p);
    void PointerUp(World& world, int id, const glm::vec2& p);
    void CancelAll();
    static void Fill(Press& s);

    World* world_ = nullptr;
    bool enabled_ = true;
    bool Live(int id, const Press& s) const;   // still the press under way, not ended by a handler

    std::map<int, Press> pointers_;
    // Presses ended while input was being delivered: a handler of one of them
    // may still be running, so they are freed when the delivery is over.
    std::deque<std::map<int, Press>> cancelled_;
    int dispatching_ = 0;
    NodeHandle selected_;
};

// Put on a scene node, the event system follows the node: switching the node
// off switches every screen's input off (the loading overlay does so).
class EventSystemNode : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}   // namespace engine
