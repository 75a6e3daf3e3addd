#pragma once
// Small UI trees for the toolkit's tests.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"

namespace gui_test {

inline engine::Node* MakeCanvas(engine::World& w, const std::string& name = "Canvas", int order = 0) {
    engine::Node* n = w.CreateNode(name);
    n->AddComponent<engine::Canvas>()->sortingOrder = order;
    return n;
}

// An element centred on the anchor point (default: the parent's centre).
inline engine::Node* MakeElement(engine::Node& parent, const std::string& name, glm::vec2 size,
                                 glm::vec2 position = {0, 0}, bool withImage = true) {
    engine::Node* n = parent.CreateChild(name);
    auto& rt = engine::Rect(*n);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    if (withImage) n->AddComponent<engine::Image>();
    return n;
}

}   // namespace gui_test
