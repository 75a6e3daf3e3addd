#pragma once
// A behaviour is a component attached to one node. The engine calls the
// virtual hooks below in the one frame order documented in World.h:
//   Awake      inside Instantiate/AddComponent when the node is active in the
//              hierarchy, else at its first activation;
//   OnEnable   right after Awake and on every later activation or enable;
//   Start      once, before the first FixedUpdate or Update;
//   FixedUpdate, Update, LateUpdate as the frame order says;
//   OnDisable  on deactivation, disable and before destruction;
//   OnDestroy  when the node or the behaviour is destroyed (after OnDisable);
//   OnApplicationPause  when the app goes to the background (true) or comes
//              back (false), on every awake, active and enabled behaviour.
// Routines and delayed calls belong to the behaviour that started them and
// stop when its node is deactivated or destroyed.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Node;
class World;

// A first contact between two solid bodies, delivered to both bodies' nodes.
struct ContactEvent {
    Node* other = nullptr;           // the node carrying the other rigid body
    Node* otherCollider = nullptr;   // the node carrying the other collider
    std::vector<glm::vec3> points;   // world positions
};

// A collider entering or leaving a trigger, delivered to the trigger's node,
// to the other collider's node and to the node of the other collider's body.
struct TriggerEvent {
    Node* other = nullptr;       // the collider on the other side
    Node* otherBody = nullptr;   // the node carrying that collider's rigid body (may equal other; may be nullptr)
};

class Behaviour : public Object {
public:
    ~Behaviour() override;

    Node& node() const { return *node_; }
    World& world() const;   // valid once the node is in a world
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine now: it runs until its first wait before this returns.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);   // also stops the routine it awaits
    void StopAllRoutines();
    RoutineId Invoke(std::function<void()> call, float delaySeconds);   // a delayed call, owned like a routine

    // Lifecycle and event hooks (see top of file).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContactBegin(const ContactEvent&) {}
    virtual void OnTriggerEnter(const TriggerEvent&) {}
    virtual void OnTriggerExit(const TriggerEvent&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    size_t slot_ = 0;   // index in the world's registry
};

template <class T = Behaviour>
using BehaviourHandle = Handle<T>;

}   // namespace engine
