#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/SmallSort.h"
#include "engine/core/World.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

void CollectRootCanvases(Node& n, std::vector<Canvas*>& out) {
    // A panel on its way out neither draws nor takes presses (the walk comes
    // from the top, so the node's own flag covers its ancestors').
    if (!n.activeSelf() || n.destroyDue()) return;
    if (auto* c = n.GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        return;
    }
    for (auto& child : n.children()) CollectRootCanvases(*child, out);
}

void LayoutChildren(Node& n) {
    if (auto* grid = n.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->Arrange();
    for (auto& child : n.children()) {
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) rt->RefreshLayout();
        LayoutChildren(*child);
    }
}

}  // namespace

RectTransform& Rect(Node& node) {
    if (auto* rt = node.GetComponent<RectTransform>()) return *rt;
    return *node.AddComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    float w = float(Screen::width()) / referenceResolution.x;
    float h = float(Screen::height()) / referenceResolution.y;
    // Blending in log space keeps a window twice as wide and half as tall at scale 1.
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(std::log2(w) * (1.f - m) + std::log2(h) * m);
}

bool Canvas::isRootCanvas() const {
    for (Node* p = node().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() { Rect(node()); }

void Canvas::OnGUI() {
    if (!isRootCanvas()) return;
    if (auto* bridge = world().GetSystem<ImGuiBridge>()) bridge->PaintCanvases(world());
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
    std::vector<Canvas*> out;
    RootCanvases(world, out);
    return out;
}

void Canvas::RootCanvases(World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (auto& root : world.roots()) CollectRootCanvases(*root, out);
    // Equal orders keep the scene order; this runs several times a frame.
    SmallStableSort(out, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void Canvas::UpdateLayout(World& world) {
    static thread_local std::vector<Canvas*> canvases;
    RootCanvases(world, canvases);
    for (Canvas* c : canvases) c->LayoutTree();
}

void Canvas::LayoutTree() {
    RectTransform& rt = Rect(node());
    float s = scaleFactor();
    // Written only on change: a write moves the transform's version, which
    // drawing and physics treat as movement.
    if (rt.anchorMin() != glm::vec2(0.5f) || rt.anchorMax() != glm::vec2(0.5f)) rt.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    if (rt.pivot() != glm::vec2(0.5f)) rt.SetPivot(glm::vec2(0.5f));
    glm::vec2 size{float(Screen::width()) / s, float(Screen::height()) / s};
    if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
    if (node().localScale() != glm::vec3(s)) node().SetLocalScale(glm::vec3(s));
    glm::vec3 centre{Screen::width() * 0.5f, Screen::height() * 0.5f, 0.f};
    if (glm::any(glm::greaterThan(glm::abs(node().position() - centre), glm::vec3(1e-3f)))) node().SetPosition(centre);
    LayoutChildren(node());
}

}  // namespace engine
