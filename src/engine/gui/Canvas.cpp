#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/SmallSort.h"
#include "engine/core/World.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// Every awake canvas of each world. Root canvases are asked for several
// times a frame; walking the whole scene for them (every part of a hundred
// cars) to find a few panels was a tenth of a crowded round.
std::unordered_map<const World*, std::vector<Canvas*>>& Registry() {
    static std::unordered_map<const World*, std::vector<Canvas*>> canvases;
    return canvases;
}

// What a walk from the top would collect: the node's first canvas, enabled,
// on an active node under no enabled canvas, and no panel on its way out
// (it neither draws nor takes presses).
bool IsShownRoot(const Canvas& c) {
    const Node& n = c.node();
    if (!c.enabled() || !n.activeInHierarchy() || n.GetComponent<Canvas>() != &c) return false;
    if (n.destroyDue()) return false;
    for (const Node* p = n.parent(); p; p = p->parent()) {
        if (p->destroyDue()) return false;
        if (auto* above = p->GetComponent<Canvas>(); above && above->enabled()) return false;
    }
    return true;
}

// The node's place in a walk of the scene from the top: sibling indices from its root down.
void TreePlace(const World& world, const Node& n, std::vector<size_t>& place) {
    place.clear();
    const Node* top = &n;
    for (; top->parent(); top = top->parent()) place.push_back(top->siblingIndex());
    const auto& roots = world.roots();
    size_t r = 0;
    while (r < roots.size() && roots[r].get() != top) ++r;
    place.push_back(r);
    std::reverse(place.begin(), place.end());
}

void LayoutChildren(Node& n) {
    if (auto* grid = n.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->Arrange();
    for (auto& child : n.children()) {
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) rt->RefreshLayout();
        LayoutChildren(*child);
    }
}

}   // namespace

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

Canvas::~Canvas() {
    if (!registeredIn_) return;
    auto it = Registry().find(registeredIn_);
    if (it == Registry().end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) Registry().erase(it);
}

void Canvas::Awake() {
    Rect(node());
    if (!registeredIn_) {
        registeredIn_ = &world();
        Registry()[registeredIn_].push_back(this);
    }
}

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
    const auto it = Registry().find(&world);
    if (it == Registry().end()) return;
    for (Canvas* c : it->second)
        if (IsShownRoot(*c)) out.push_back(c);
    // Back into scene order, as a walk from the top would find them.
    static thread_local std::vector<std::pair<std::vector<size_t>, Canvas*>> placed;
    placed.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        TreePlace(world, out[i]->node(), placed[i].first);
        placed[i].second = out[i];
    }
    SmallStableSort(placed, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < out.size(); ++i) out[i] = placed[i].second;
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
    if (rt.anchorMin() != glm::vec2(0.5f) || rt.anchorMax() != glm::vec2(0.5f))
        rt.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    if (rt.pivot() != glm::vec2(0.5f)) rt.SetPivot(glm::vec2(0.5f));
    glm::vec2 size{float(Screen::width()) / s, float(Screen::height()) / s};
    if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
    if (node().localScale() != glm::vec3(s)) node().SetLocalScale(glm::vec3(s));
    glm::vec3 centre{Screen::width() * 0.5f, Screen::height() * 0.5f, 0.f};
    if (glm::any(glm::greaterThan(glm::abs(node().position() - centre), glm::vec3(1e-3f)))) node().SetPosition(centre);
    LayoutChildren(node());
}

}   // namespace engine
