/*
 * Turns anchors, pivot and size delta into a rectangle and a node position, and maps screen points
 * onto that rectangle. Sizes are worked out on demand up the parent chain, while the position
 * lives in the node as anchor reference plus anchored position. appliedReference_ holds the
 * reference last built into the node, so it must change together with the local position. Hit
 * tests cast a ray onto the element's plane and compare the hit with rect() in local space.
 */
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// A parent node without a RectTransform counts as no parent: the element's size is then its size
// delta and its reference is zero.
const RectTransform* ParentRect(const Node& n) {
    return n.parent() ? n.parent()->GetComponent<RectTransform>() : nullptr;
}

// Overlay canvases sit at z = 0 and may hold models in front of them, so the
// ray starts far before the screen.
Ray ScreenPointToUIRay(const glm::vec2& screenPoint, const Camera* camera) {
    if (camera) return camera->ScreenPointToRay(screenPoint);
    glm::vec2 ui = ScreenToUISpace(screenPoint);
    return Ray{{ui.x, ui.y, -1e5f}, {0.f, 0.f, 1.f}};
}
}   // namespace

glm::vec2 RectTransform::size() const {
    const RectTransform* parent = ParentRect(node());
    if (!parent) return sizeDelta_;
    // In a parent 800 wide, anchors 0.25 to 0.75 and a size delta of -20 give 800 * 0.5 - 20 =
    // 380.
    return sizeDelta_ + (anchorMax_ - anchorMin_) * parent->size();
}

UIRect RectTransform::rect() const {
    glm::vec2 s = size();
    // The pivot is the local origin, so a 200 by 100 element with pivot (0.5, 0) starts at (-100,
    // 0).
    return UIRect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect(node());
    if (!parent) return glm::vec2(0.f);
    UIRect pr = parent->rect();
    // The pivot also picks the point between the two anchors. With anchors 0.25 to 0.75 and pivot
    // 0, a parent 800 wide with a centred pivot gives -400 + 0.25 * 800 = -200.
    glm::vec2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + anchorAtPivot * glm::vec2(pr.width, pr.height);
}

// A node that had a position before it got its rectangle keeps that position:
// it is taken as anchored against the reference of the moment.
void RectTransform::EnsureReference() const {
    if (referenceKnown_) return;
    appliedReference_ = AnchorReference();
    referenceKnown_ = true;
}

glm::vec2 RectTransform::anchoredPosition() const {
    EnsureReference();
    return glm::vec2(node().localPosition()) - appliedReference_;
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    glm::vec2 p = anchoredPosition();
    return {p.x, p.y, node().localPosition().z};
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    appliedReference_ = AnchorReference();
    referenceKnown_ = true;
    glm::vec2 local = appliedReference_ + p;
    node().SetLocalPosition({local.x, local.y, node().localPosition().z});
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& p) {
    SetAnchoredPosition(glm::vec2(p));
    glm::vec3 local = node().localPosition();
    node().SetLocalPosition({local.x, local.y, p.z});
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    // Read before the anchors change: the first read may also fix the reference, which has to come
    // from the old anchors.
    glm::vec2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(const glm::vec2& p) {
    glm::vec2 keep = anchoredPosition();
    pivot_ = p;
    SetAnchoredPosition(keep);
}

void RectTransform::SetSizeDelta(const glm::vec2& s) { sizeDelta_ = s; }

void RectTransform::SetStretch() {
    SetAnchors({0.f, 0.f}, {1.f, 1.f});
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {0.f, 0.f};
    // Must come last, because the reference depends on the pivot and SetAnchors placed the node
    // while the old one was in force.
    SetAnchoredPosition({0.f, 0.f});
}

// Moves the node by the change in its reference instead of placing it anew, so offsets made by
// tweens survive. With both anchors at 1, a centred parent growing from 800 to 1000 wide moves its
// reference from 400 to 500 and the node 100 to the right. On a first call the reference is only
// recorded and nothing moves.
void RectTransform::RefreshLayout() {
    EnsureReference();
    glm::vec2 now = AnchorReference();
    if (now == appliedReference_) return;
    glm::vec3 local = node().localPosition();
    local.x += now.x - appliedReference_.x;
    local.y += now.y - appliedReference_.y;
    appliedReference_ = now;
    node().SetLocalPosition(local);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    UIRect r = rect();
    return {node().TransformPoint({r.x, r.y, 0.f}), node().TransformPoint({r.x, r.y + r.height, 0.f}),
            node().TransformPoint({r.x + r.width, r.y + r.height, 0.f}),
            node().TransformPoint({r.x + r.width, r.y, 0.f})};
}

UIRect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    // All four corners are compared, since after a rotation any of them can be the lowest or the
    // leftmost.
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return UIRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec3& worldPoint) {
    // Set up front, so a caller that gets false finds zero here and not a stale point.
    worldPoint = glm::vec3(0.f);
    Ray ray = ScreenPointToUIRay(screenPoint, camera);
    const Node& n = rect.node();
    glm::vec3 normal = n.TransformDirection({0.f, 0.f, 1.f});
    float denom = glm::dot(ray.direction, normal);
    if (std::abs(denom) < 1e-6f) return false;   // the ray runs along the plane
    // Measured in lengths of ray.direction, which therefore needs no normalizing.
    float t = glm::dot(n.position() - ray.origin, normal) / denom;
    if (t < 0.f) return false;   // the plane is behind the viewer
    worldPoint = ray.origin + ray.direction * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec2& localPoint) {
    glm::vec3 world;
    localPoint = glm::vec2(0.f);
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect.node().InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera) {
    // Most elements of an overlay are far from the point: their bounds say so
    // without inverting a matrix.
    if (!camera && !rect.WorldRect().Contains(ScreenToUISpace(screenPoint))) return false;
    // The bounds of a rotated element include points outside it, so a point that passes them is
    // still tested in local space.
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

// The flip is its own inverse: at a height of 1080, y 100 becomes 980 and 980 becomes 100.
glm::vec2 ScreenToUISpace(const glm::vec2& p) { return {p.x, float(Screen::height()) - p.y}; }
glm::vec2 UISpaceToScreen(const glm::vec2& p) { return {p.x, float(Screen::height()) - p.y}; }

}   // namespace engine
