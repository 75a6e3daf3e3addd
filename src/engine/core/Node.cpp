/*
 * Keeps the scene tree consistent as nodes are attached, moved, switched and transformed. Each
 * node caches its effective active flag, world matrix and world rotation. Flag and parent changes
 * push the active flag down the subtree at once, while transform changes only mark the caches
 * dirty and the next read rebuilds them through the ancestors. Once a node has a world, changes of
 * the effective active state are reported to it through Wake and DisableTree, after the tree
 * itself has been updated.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then our behaviours: the reverse of how they were built.
    children_.clear();
    behaviours_.clear();
}

// --- activation ---------------------------------------------------------------

void Node::RefreshActiveInTree() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInTree_);
    if (now == activeInTree_) return;   // the subtree already agrees with it
    // Written before the recursion, because each child reads its parent's cached flag.
    activeInTree_ = now;
    for (auto& c : children_) c->RefreshActiveInTree();
}

bool Node::destroyDueInHierarchy() const {
    // Drawing asks this of every drawable every frame: most frames destroy
    // nothing, and then there is no walk up the tree.
    if (world_ && !world_->destroysDue_) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (n->destroyDue_) return true;
    return false;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The effective state is compared, not the own flag: switching a node on under an inactive
    // parent changes activeSelf_ but wakes nothing.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInTree();
    const bool now = activeInHierarchy();
    if (world_ && was != now) {
        if (now) world_->Wake(*this);
        else world_->DisableTree(*this);
    }
}

// --- hierarchy ----------------------------------------------------------------

Node* Node::AddChild(std::unique_ptr<Node> child) {
    assert(child && !child->parent_);
    Node* raw = child.get();
    raw->parent_ = this;
    raw->RefreshActiveInTree();
    children_.push_back(std::move(child));
    raw->InvalidateTransform();
    if (world_) {
        // The whole subtree gets its world and is registered before Wake, since Behaviour::world()
        // asserts that the node has one.
        raw->JoinWorld(world_);
        if (raw->activeInHierarchy()) world_->Wake(*raw);
    }
    return raw;
}

Node* Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // world_ is left as it was; SetParent still uses it after detaching.
    owned->parent_ = nullptr;
    owned->RefreshActiveInTree();
    owned->InvalidateTransform();
    return owned;
}

void Node::SetParent(Node* newParent, bool keepWorldTransform) {
    if (newParent == parent_) return;
    // Read before detaching: once parent_ is cleared, these would return the local values instead.
    const glm::vec3 p = position();
    const glm::quat r = rotation();
    const glm::vec3 s = lossyScale();
    // Also read before detaching, which recomputes the flag without a parent. Comparing only the
    // two ends means a move between active parents neither wakes nor disables the node.
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<Node> self;
    if (parent_) self = parent_->DetachChild(this);
    else if (world_) self = world_->DetachRoot(this);
    assert(self && "SetParent needs a node owned by a parent or a world");
    if (newParent) {
        self->parent_ = newParent;
        self->RefreshActiveInTree();
        newParent->children_.push_back(std::move(self));
    } else {
        world_->roots_.push_back(std::move(self));
    }
    if (keepWorldTransform) {
        // Scales multiply per axis, so dividing by the new parent's restores the old one: a world
        // scale of 6 under a parent of 2 becomes a local 3.
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        SetPosition(p);
        SetRotation(r);
        SetLocalScale(s / ps);
    }
    // Without keepWorldTransform the local values stay, so the world transform changes with the
    // parent and must be rebuilt.
    InvalidateTransform();
    const bool nowActive = activeInHierarchy();
    if (world_ && wasActive != nowActive) {
        if (nowActive) world_->Wake(*this);
        else world_->DisableTree(*this);
    }
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        // For "a/b" this takes "a" and leaves "b"; without a slash it takes all the rest. Only the
        // first child with a matching name is followed, with no return to a later namesake. An
        // empty path yields this node.
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindInDescendants(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->FindInDescendants(name)) return n;
    }
    return nullptr;
}

size_t Node::siblingIndex() const {
    // A world root also reports 0, whatever its place among the roots.
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

// --- behaviours ---------------------------------------------------------------

void Node::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->node_ = this;
    behaviours_.push_back(std::move(b));
    // On a detached node the behaviour just waits; JoinWorld registers it later.
    if (world_) {
        world_->Register(raw);
        if (activeInHierarchy()) world_->Wake(*this);
    }
}

void Node::RemoveComponent(Behaviour* b) {
    auto it = std::find_if(behaviours_.begin(), behaviours_.end(), [&](auto& x) { return x.get() == b; });
    if (it == behaviours_.end()) return;
    // Must come before the erase, which deletes the behaviour the world still points at.
    if (world_) world_->Unregister(b);
    behaviours_.erase(it);
}

void Node::JoinWorld(World* w) {
    world_ = w;
    for (auto& b : behaviours_) w->Register(b.get());
    for (auto& c : children_) c->JoinWorld(w);
}

// --- transforms ---------------------------------------------------------------

void Node::InvalidateTransform() {
    // Walks the whole subtree even where it is already dirty, so version_ moves on every change
    // and not just on the first since a read.
    worldDirty_ = true;
    rotationDirty_ = true;
    ++version_;
    for (auto& c : children_) c->InvalidateTransform();
}

glm::vec3 Node::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    InvalidateTransform();
}
void Node::SetLocalRotation(const glm::quat& q) {
    // Repeated products drift from unit length; normalising keeps the matrix built from this a
    // pure rotation.
    localRotation_ = glm::normalize(q);
    InvalidateTransform();
}
void Node::SetLocalEulerAngles(const glm::vec3& e) { SetLocalRotation(EulerToQuat(e)); }
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    InvalidateTransform();
}

const glm::mat4& Node::localToWorld() const {
    if (worldDirty_) {
        // Applied right to left: scale, rotate, translate. With scale 2 and position x = 5, a
        // local x of 1 lands at 7 in the parent's space.
        glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.f), localScale_);
        world_matrix_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_matrix_;
}

glm::quat Node::rotation() const {
    // Kept like the matrix, and the same product: physics, steering and
    // drawing ask it of deep nodes many times a step.
    if (rotationDirty_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}
glm::vec3 Node::eulerAngles() const { return QuatToEuler(rotation()); }
glm::vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Node::SetPosition(const glm::vec3& p) {
    // Takes the point into the parent's space: under an unrotated parent at x = 10 with scale 2,
    // world x = 14 becomes local 2.
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.f)) : p);
}

// World rotation is parent * local, so the local part is inverse(parent) * q.
void Node::SetRotation(const glm::quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Node::SetEulerAngles(const glm::vec3& e) { SetRotation(EulerToQuat(e)); }

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Both conversions read only the parent, so neither needs the other's result and one
    // invalidation at the end is enough.
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.f)) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    InvalidateTransform();
}
glm::vec3 Node::forward() const { return rotation() * kForward; }
glm::vec3 Node::right() const { return rotation() * kRight; }
glm::vec3 Node::up() const { return rotation() * kUp; }
glm::vec3 Node::TransformPoint(const glm::vec3& l) const { return glm::vec3(localToWorld() * glm::vec4(l, 1.f)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& w) const {
    return glm::vec3(worldToLocal() * glm::vec4(w, 1.f));
}
glm::vec3 Node::TransformDirection(const glm::vec3& l) const { return rotation() * l; }

void Node::Rotate(const glm::vec3& e, bool inWorldSpace) {
    const glm::quat d = EulerToQuat(e);
    // Multiplying on the left turns about the world axes, on the right about the node's own.
    if (inWorldSpace) SetRotation(d * rotation());
    else SetLocalRotation(localRotation_ * d);
}

void Node::Translate(const glm::vec3& delta, bool inWorldSpace) {
    // TransformDirection ignores scale, so a local delta of 1 moves one world unit even on a node
    // scaled by 3.
    SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

}   // namespace engine
