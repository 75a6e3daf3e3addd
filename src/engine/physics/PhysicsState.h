#pragma once
// Internal to the physics module: what the components keep for the
// simulation. Nothing outside src/engine/physics includes this.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBody;

// What every simulation object points back to (its user pointer). Ids come
// from one counter in creation order and make every report order stable.
struct ObjectTag {
    enum class Kind : std::uint8_t { Body, Static, Trigger };
    Kind kind = Kind::Body;
    std::uint64_t id = 0;
    RigidBody* body = nullptr;      // Body: the owner; Trigger: the body it follows, if any
    Collider* collider = nullptr;   // Static, Trigger: the owner
};

struct BodyState {
    ObjectTag tag;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<Collider*> solids;   // the compound's children, in this order
    // A body with one solid collider simulates that shape alone, framed at the
    // shape's centre: a compound drops its child's points the moment the
    // child's box stops overlapping, which makes a resting body flicker.
    btTransform offset = btTransform::getIdentity();   // Bullet frame in the node's frame
    btCollisionShape* active = nullptr;
    std::vector<Collider*> triggers;   // trigger colliders that follow this body
    bool inWorld = false;
    int mask = 0;
    unsigned syncedVersion = ~0u;   // node transform version the body last agreed with
};

struct ColliderState {
    enum class Place : std::uint8_t { None, Child, Own };
    ObjectTag tag;
    PhysicsWorld* world = nullptr;
    Place place = Place::None;
    RigidBody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;   // Own: static or trigger object
    btTransform childTransform = btTransform::getIdentity();
    glm::vec3 builtScale{-1.f};
    unsigned syncedVersion = ~0u;
    const void* parent = nullptr;   // the node's parent when it joined: a move elsewhere finds its body anew
    bool dirty = false;
    bool inWorld = false;
};

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}   // namespace engine
