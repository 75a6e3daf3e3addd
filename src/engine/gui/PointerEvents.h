#pragma once
// What a pointer (a finger, the mouse) tells the UI elements it meets, and the
// interfaces by which a behaviour takes part. A behaviour receives an event by
// inheriting the interface; the event system finds the receiver by walking up
// from the top-most element under the pointer to the first node with an
// active behaviour that implements it.
#include <glm/glm.hpp>

namespace engine {

class Camera;
class Node;

struct PointerEventData {
    int pointerId = 0;                          // 0 the mouse, touches from 1
    glm::vec2 position{0.f};                    // screen pixels, origin top-left (as Input and Camera)
    glm::vec2 pressPosition{0.f};               // where the press began
    glm::vec2 delta{0.f};                       // movement since the previous event of this pointer
    Node* pointerCurrentRaycast = nullptr;      // the top-most element under the pointer now, or nullptr
    Node* pointerPressRaycast = nullptr;        // the top-most element under the pointer at the press
    Node* pointerPress = nullptr;               // the node that took the press
    Node* pointerDrag = nullptr;                // the node that takes the drag
    const Camera* pressEventCamera = nullptr;   // camera of the press's canvas; nullptr for overlay canvases
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// Selection moves to the node that takes a press (an input field keeps the
// keyboard while selected).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// A behaviour that vetoes hits on its element (and the elements below it in
// the tree): answering false lets the press fall through to what lies beneath.
class HitTestFilter {
public:
    virtual ~HitTestFilter() = default;
    virtual bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const = 0;
};

}   // namespace engine
