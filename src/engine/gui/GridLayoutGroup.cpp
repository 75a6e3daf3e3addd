#include "engine/gui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"

namespace engine {

namespace {
// Counted, not listed: the layout pass runs every frame.
int ActiveChildCount(const Node& n) {
    int count = 0;
    for (auto& c : n.children()) count += c->activeSelf();
    return count;
}
}   // namespace

int GridLayoutGroup::ColumnCount() const {
    int count = ActiveChildCount(node());
    int fixed = std::max(1, constraintCount);
    switch (constraint) {
    case Constraint::FixedColumnCount: return fixed;
    case Constraint::FixedRowCount: return std::max(1, (count + fixed - 1) / fixed);
    case Constraint::Flexible: break;
    }
    float width = Rect(const_cast<Node&>(node())).size().x - padding.x - padding.y;
    float step = cellSize.x + spacing.x;
    return std::max(1, step > 0.f ? int(std::floor((width + spacing.x) / step + 1e-4f)) : 1);
}

void GridLayoutGroup::Arrange() {
    if (ActiveChildCount(node()) == 0) return;
    int columns = ColumnCount();
    int i = -1;
    for (auto& child : node().children()) {
        if (!child->activeSelf()) continue;
        ++i;
        RectTransform& rt = Rect(*child);
        int col = i % columns, row = i / columns;
        // Cell corners are measured from the parent's top-left corner; the
        // child is anchored there so a resize keeps the grid in place.
        glm::vec2 topLeft{padding.x + col * (cellSize.x + spacing.x), -(padding.z + row * (cellSize.y + spacing.y))};
        if (rt.anchorMin() != glm::vec2(0.f, 1.f) || rt.anchorMax() != glm::vec2(0.f, 1.f))
            rt.SetAnchors({0.f, 1.f}, {0.f, 1.f});
        if (rt.sizeDelta() != cellSize) rt.SetSizeDelta(cellSize);   // a write counts as movement
        glm::vec2 p = topLeft + glm::vec2(rt.pivot().x * cellSize.x, -(1.f - rt.pivot().y) * cellSize.y);
        if (rt.anchoredPosition() != p) rt.SetAnchoredPosition(p);
    }
}

}   // namespace engine
