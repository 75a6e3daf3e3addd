#pragma once
// The world: the roots of the scene tree, time, routines, tweens, pending
// destroys and the engine systems (physics, navigation, input, drawing) that
// plug into the frame. The frame order is fixed here, in Frame(), and nowhere
// else:
//   0. time advances (destroys whose delay ran out now count as due);
//      systems' BeginFrame (finished navigation builds swap in);
//   1. input events dispatched to UI targets (systems' DispatchInput);
//   2. fixed steps of 0.02 s caught up from the accumulator (at most
//      kMaxFixedStepsPerFrame): pending Starts, FixedUpdate of every active
//      behaviour, then systems' FixedStep (one physics step, then trigger
//      exit/enter and contact-begin events);
//   3. pending Starts, then Update;
//   4. timed routines resumed (waits, wait-one-frame, wait-until tests);
//   5. tweens advanced, completion callbacks run;
//   6. LateUpdate;
//   7. systems' Draw (drawing and the immediate-mode pass that calls OnGUI);
//   8. pending destroys carried out: last, so everything earlier in the frame
//      could still reach a node that was destroyed during it.
// From the moment a node's destroy falls due (a Destroy without delay, or a
// delay that ran out) until step 8 removes it, drawing, hit-testing and OnGUI
// pass over it and everything below it (Node::destroyDueInHierarchy): no
// frame shows a panel together with the one that replaces it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

namespace engine {

class TweenManager;

// An engine service that takes part in the frame (see the order above).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame(World&) {}
    virtual void DispatchInput(World&) {}
    virtual void FixedStep(World&, float /*dt*/) {}
    virtual void Draw(World&) {}
    virtual void NodeDestroyed(Node&) {}   // called for each node of a tree just before it is deleted
    virtual void Added(World&) {}          // called once the system is in the world
};

// A small number of its own for each system type, given on its first look-up.
inline std::size_t NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
template <class T>
std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
}

class World {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;   // beyond this the backlog is dropped, not chased

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Frame(float dt);   // one whole frame, in the order above

    // --- scene tree ---------------------------------------------------------
    Node* CreateNode(std::string name, Node* parent = nullptr);
    Node* Instantiate(const Template& t, Node* parent = nullptr);
    Node* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Node* parent = nullptr);
    Node* Adopt(std::unique_ptr<Node> tree, Node* parent = nullptr);   // attaches a detached tree and wakes it
    void Destroy(Node* node, float delaySeconds = 0.f);                // carried out in step 8 (or after the delay)
    void Destroy(Behaviour* behaviour);                                // carried out in step 8
    void DestroyImmediate(Node* node);   // outside a frame only; inside one it logs an error and defers
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    Node* Find(std::string_view path) const;   // "root/child/…" from the top level

    // --- time -----------------------------------------------------------------
    double time() const { return time_; }   // seconds since the world began
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    double fixedTime() const { return fixedTime_; }
    std::uint64_t frameCount() const { return frame_; }
    // A stopped world still takes input, updates and draws, but its time stands:
    // no fixed steps, waits and tweens hold, deltaTime() is 0 (the game's pause).
    void SetTimeStopped(bool stopped) { timeStopped_ = stopped; }
    bool timeStopped() const { return timeStopped_; }

    // --- services -------------------------------------------------------------
    TweenManager& tweens() { return *tweens_; }
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        raw->Added(*this);
        return raw;
    }
    // Systems are looked up many times a step (every agent and body asks for
    // its own): the first find of each type is remembered in a slot of its
    // own, so later look-ups cast nothing. Systems are never removed before
    // the world goes, so a found system stays the answer.
    template <class T>
    T* GetSystem() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot < systemCache_.size() && systemCache_[slot]) return static_cast<T*>(systemCache_[slot]);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= systemCache_.size()) systemCache_.resize(slot + 1, nullptr);
                systemCache_[slot] = t;
                return t;
            }
        return nullptr;
    }
    void CallOnGUI();   // for the drawing system's immediate-mode pass
    void BroadcastApplicationPause(
        bool paused);   // OnApplicationPause on every active behaviour; Application::SetPaused calls it
    template <class F>
    void ForEachBehaviour(F&& f) const {
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (behaviours_[i]) f(*behaviours_[i]);
    }

    // --- routines (Behaviour::StartRoutine and friends call these) -------------
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines(Behaviour* owner);
    bool IsRoutineRunning(RoutineId id) const;
    size_t routineCount() const;

private:
    friend class Node;
    friend class Behaviour;
    struct RoutineEntry;
    struct PendingDestroy {
        Handle<Node> node;
        Handle<Behaviour> behaviour;
        double at;
    };

    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    static bool Live(const Behaviour& b);   // started, enabled and active: the frame's test, inlined in World.cpp
    void Wake(Node& n);                     // Awake/OnEnable for a tree that just became active in this world
    void RunStarts();
    void ResumeRoutines();
    void CarryOutDestroys();
    void MarkDueDestroys();
    bool Due(double at) const { return at <= time_ + 1e-9; }
    void DestroyTree(Node& n);
    void DisableTree(Node& n);
    void CompactBehaviours();
    std::unique_ptr<Node> DetachRoot(Node* root);

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Behaviour*> behaviours_;   // registration order; nullptr holes compacted after the frame
    std::vector<Handle<Behaviour>> pendingStart_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    mutable std::vector<void*> systemCache_;   // by SystemSlot<T>(): the T* GetSystem found
    std::unique_ptr<TweenManager> tweens_;
    RoutineId nextRoutineId_ = 1;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    float deltaTime_ = 0.f;
    std::uint64_t frame_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;   // inside Frame(): tree walks may be under way
    bool holes_ = false;
    bool timeStopped_ = false;
    bool destroysDue_ = false;   // some node's destroy is due this frame (Node::destroyDueInHierarchy)
};

}   // namespace engine
