/*
 * Finds UI nodes by name, turns one into the screen pixel at its centre, and replays touches, text
 * and keys. Each step queues its events in Input and then runs one frame, so a gesture spreads
 * over several frames. Gestures given a name resolve it to a point once and hand over to the point
 * versions. Those share position_, which Down and MoveTo set and Up releases at.
 */
#include "engine/gui/Finger.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"

namespace engine {

namespace {
// "scope/name": the element called name under an ancestor called scope
// (scopes may chain, outermost first), for when two screens each name a
// node after the same field.
bool UnderScopes(const Node& n, std::string_view scopes) {
    // Starting at the parent keeps a node's own name from counting as a scope. For a/b/name, b is
    // sought upwards first, then a above that b; other ancestors in between are skipped.
    const Node* at = n.parent();
    while (!scopes.empty()) {
        const size_t slash = scopes.rfind('/');
        const std::string_view scope = slash == std::string_view::npos ? scopes : scopes.substr(slash + 1);
        while (at && at->name() != scope) at = at->parent();
        if (!at) return false;
        // Stepping past the match means one ancestor cannot satisfy two scopes.
        at = at->parent();
        scopes = slash == std::string_view::npos ? std::string_view() : scopes.substr(0, slash);
    }
    return true;
}

Node* FindActive(Node& n, std::string_view name, std::string_view scopes) {
    if (!n.activeSelf()) return nullptr;
    // ScreenPointOf dereferences the RectTransform unchecked, so a node without one must not be
    // returned. The children of a rejected node are still searched.
    if (n.name() == name && n.GetComponent<RectTransform>() && UnderScopes(n, scopes)) return &n;
    for (auto& c : n.children())
        if (Node* hit = FindActive(*c, name, scopes)) return hit;
    return nullptr;
}
}   // namespace

Node* Finger::FindUINode(World& world, std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::string_view scopes = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    for (Canvas* c : Canvas::RootCanvases(world))
        if (Node* n = FindActive(c->node(), name, scopes)) return n;
    return nullptr;
}

std::vector<Node*> Finger::ScreensWith(World& world, std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::string_view scopes = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    std::vector<Node*> screens;
    for (Canvas* c : Canvas::RootCanvases(world))
        if (FindActive(c->node(), name, scopes)) screens.push_back(&c->node());
    return screens;
}

std::optional<glm::vec2> Finger::ScreenPointOf(std::string_view name) const {
    // Layout runs first, so the corners read below reflect the current tree.
    Canvas::UpdateLayout(world_);
    Node* n = FindUINode(world_, name);
    if (!n) return std::nullopt;
    auto corners = n->GetComponent<RectTransform>()->GetWorldCorners();
    glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return UISpaceToScreen(glm::vec2(centre));
}

void Finger::Frame() {
    // The event system adds itself on first use, so it has to exist before the frame that should
    // route the queued event.
    EventSystem::Of(world_);
    runner_.RunFrames(1);
}

bool Finger::Tap(std::string_view name) {
    auto p = ScreenPointOf(name);
    if (!p) return false;
    Tap(*p);
    return true;
}

void Finger::Tap(const glm::vec2& p) {
    Down(p);
    Up();
}

void Finger::Down(const glm::vec2& p) {
    position_ = p;
    Input::Of(world_).PushPointer(id_, PointerEvent::Down, p);
    Frame();
}

void Finger::MoveTo(const glm::vec2& p) {
    position_ = p;
    Input::Of(world_).PushPointer(id_, PointerEvent::Move, p);
    Frame();
}

void Finger::Up() {
    Input::Of(world_).PushPointer(id_, PointerEvent::Up, position_);
    Frame();
}

bool Finger::Drag(std::string_view name, const glm::vec2& offset, int steps) {
    auto p = ScreenPointOf(name);
    if (!p) return false;
    Drag(*p, *p + offset, steps);
    return true;
}

void Finger::Drag(const glm::vec2& from, const glm::vec2& to, int steps) {
    Down(from);
    // With 5 steps over 100 pixels the moves land at 20, 40, 60, 80 and 100. With 0 steps there is
    // no move and the release happens at the start point.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
    Up();
}

void Finger::Type(const std::string& utf8) {
    Input::Of(world_).PushText(utf8);
    Frame();
}

void Finger::Compose(const std::string& utf8) {
    Input::Of(world_).PushComposition(utf8, int(utf8.size()));
    Frame();
}

void Finger::PressKey(Key key) {
    Input& in = Input::Of(world_);
    // Both events are queued before the single frame, so it receives the press and the release
    // together.
    in.PushKey(key, true);
    in.PushKey(key, false);
    Frame();
}

}   // namespace engine
