#pragma once
// The base of every collider. A collider belongs to the nearest enabled
// RigidBody on its node or an ancestor (body() is nullptr for a static
// collider) and follows its node's world position, rotation and scale, also
// when the node is moved or scaled at run time. A trigger reports overlaps
// (enter/exit) and pushes nothing; SetTrigger may switch it at any time and
// takes effect at the next physics step.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

class btCollisionShape;

namespace engine {

struct ColliderState;
class RigidBody;

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    RigidBody* body() const;   // nullptr: static (or not yet in a world)

    // Engine side: the shape in the node's frame at this absolute world scale,
    // and the point of the node's local space it is centred on.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;
    virtual glm::vec3 ShapeCenter() const = 0;
    // Fits a shape this collider built to a new scale in place; false when a
    // new shape must be built instead.
    virtual bool RescaleShape(btCollisionShape&, const glm::vec3& /*scale*/) const { return false; }
    ColliderState& state() const { return *state_; }

protected:
    void ShapeChanged();   // subclass setters call this

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    std::unique_ptr<ColliderState> state_;
    bool trigger_ = false;
};

}   // namespace engine
