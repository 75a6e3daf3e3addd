#pragma once
// A node of the scene tree: name, tag, active flag, ordered children owned by
// their parent, a local transform and the behaviours attached to it.
// Nodes are built detached (by templates) and join a World when attached to a
// world root or to a node that is already in one; only then do their
// behaviours get their lifecycle calls (see World.h for the frame order).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"

namespace engine {

class Behaviour;
class World;

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- identity -------------------------------------------------------
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    World* world() const { return world_; }   // nullptr while detached

    // --- activation -------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInTree_; }   // own flag and every ancestor's
    void SetActive(bool active);   // runs OnEnable/OnDisable when the effective state changes
    // A destroy due by the end of this frame hides the node from drawing and
    // hit-testing at once, though it lives on until the frame's last step.
    bool destroyDue() const { return destroyDue_; }   // this node's own; enough for walks from the top
    bool destroyDueInHierarchy() const;               // this node's or an ancestor's

    // --- hierarchy --------------------------------------------------------
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* AddChild(std::unique_ptr<Node> child);                        // appended last; joins this node's world
    Node* CreateChild(std::string name);                                // convenience: AddChild(new Node(name))
    void SetParent(Node* newParent, bool keepWorldTransform = false);   // nullptr: become a world root
    Node* Find(std::string_view path) const;                // "a/b/c" below this node, by name; nullptr if absent
    Node* FindInDescendants(std::string_view name) const;   // depth-first, first match
    size_t siblingIndex() const;
    std::unique_ptr<Node> DetachChild(Node* child);   // hands ownership to the caller

    // --- behaviours -------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && world_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& c : children_)
            if (includeInactive || c->activeSelf())
                if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        for (auto& c : children_) c->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    void RemoveComponent(Behaviour* b);   // immediate; World::Destroy(behaviour) defers it

    // --- local transform ----------------------------------------------------
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalScale(const glm::vec3& s);

    // --- world transform ----------------------------------------------------
    const glm::mat4& localToWorld() const;   // cached; valid until a transform above or here changes
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 position() const { return glm::vec3(localToWorld()[3]); }
    glm::quat rotation() const;   // product of local rotations up the tree
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;   // product of local scales (exact without skew)
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    // Both at once, as SetPosition then SetRotation would leave them, with
    // one walk of the subtree instead of two (physics writes every body back).
    void SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation);
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 forward() const;   // world +z of this node
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;   // rotation only
    void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
    void Translate(const glm::vec3& delta, bool inWorldSpace = false);
    unsigned transformVersion() const { return version_; }   // changes whenever the world transform may have

private:
    friend class World;
    void Attach(std::unique_ptr<Behaviour> b);
    void JoinWorld(World* w);
    void InvalidateTransform();
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Kept with every change of a flag or a parent: the frame asks it of every
    // behaviour several times a step, and a walk up the tree each time was
    // a tenth of a headless round.
    bool activeInTree_ = true;
    void RefreshActiveInTree();
    World* world_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable glm::mat4 world_matrix_{1.f};
    mutable bool worldDirty_ = true;
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable bool rotationDirty_ = true;
    unsigned version_ = 0;
    bool pendingDestroy_ = false;   // being torn down
    bool destroyDue_ = false;       // set by World when its destroy falls due; never cleared, the node goes
};

using NodeHandle = Handle<Node>;

}   // namespace engine
