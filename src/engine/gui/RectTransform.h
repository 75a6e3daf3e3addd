#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle the
// way a scene editor lays out panels: anchors (fractions of the parent), a
// pivot (fraction of the element), the pivot's offset from the anchor point
// and a size offset. The node's local position stays the single truth for
// where the element is, so tweens and game code may move the node freely;
// the anchored position is read back from it.
//
// UI space is the world space of overlay canvases: screen pixels, x right,
// y UP from the bottom-left corner of the window, z into the screen, so that a
// finger moving up the screen moves up in UI space. Screen points, as
// everywhere else in the engine, have their origin top-left with y down.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Camera;

struct UIRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;   // min corner and size
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Behaviour {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;                            // pivot relative to the anchor reference point
    glm::vec3 anchoredPosition3D() const;                          // with the local z
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);   // keeps the anchored position
    void SetPivot(const glm::vec2& p);
    void SetSizeDelta(const glm::vec2& s);
    void SetAnchoredPosition(const glm::vec2& p);
    void SetAnchoredPosition3D(const glm::vec3& p);
    void SetStretch();   // fill the parent: anchors 0..1, no offsets

    UIRect rect() const;                                // in the node's local space, pivot at the origin
    glm::vec2 size() const;                             // sizeDelta plus the anchored share of the parent
    std::array<glm::vec3, 4> GetWorldCorners() const;   // bottom-left, top-left, top-right, bottom-right
    UIRect WorldRect() const;                           // axis-aligned bounds of the corners in UI space

    // Re-applies the anchor reference after the parent's size changed (the
    // canvas's layout pass calls this parent-first).
    void RefreshLayout();

private:
    glm::vec2 AnchorReference() const;   // in the parent's local space
    void EnsureReference() const;

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.f, 100.f};
    mutable glm::vec2 appliedReference_{0.f};
    mutable bool referenceKnown_ = false;
};

// Projection of a screen point (pixels, origin top-left) onto the plane of an
// element. camera nullptr means an overlay canvas: the ray runs straight into
// the screen.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec3& worldPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera);
glm::vec2 ScreenToUISpace(const glm::vec2& screenPoint);   // flips y against the screen height
glm::vec2 UISpaceToScreen(const glm::vec2& uiPoint);

}   // namespace engine
