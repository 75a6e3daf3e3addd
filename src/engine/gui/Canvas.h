#pragma once
// The root of a UI tree. A canvas that has no canvas above it is an overlay:
// it covers the window, its world space is screen pixels with y up (see
// RectTransform.h), and its rectangle is the reference resolution scaled to
// the window, so panels built for 720 x 1280 fit any portrait window. Panels
// are separate canvases; they draw and take presses in ascending sortingOrder,
// then in the order of the scene tree (later on top).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Node;
class RectTransform;

class Canvas : public Behaviour {
public:
    glm::vec2 referenceResolution{720.f, 1280.f};
    float matchWidthOrHeight = 0.f;   // 0 keeps the reference width, 1 the reference height, between: blended
    int sortingOrder = 0;

    ~Canvas() override;

    float scaleFactor() const;   // window pixels per canvas unit
    bool isRootCanvas() const;

    void Awake() override;
    void OnGUI() override;   // the first root canvas of the pass paints them all

    // Active root canvases of the world, back to front.
    static std::vector<Canvas*> RootCanvases(World& world);
    static void RootCanvases(World& world, std::vector<Canvas*>& out);   // into a buffer the caller keeps
    // Sizes every root canvas to the window and lays out its tree (grids,
    // anchors). Input dispatch and drawing call it; tests may call it after
    // moving things by hand.
    static void UpdateLayout(World& world);
    void LayoutTree();

private:
    const World* registeredIn_ = nullptr;   // the world whose list of canvases holds this one
};

RectTransform& Rect(Node& node);   // the node's rectangle, added when missing

}   // namespace engine
