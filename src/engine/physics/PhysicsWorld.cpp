// The physics world. In order:
//   pairing, transforms and convex pieces (helpers); trigger distances without
//   contact points (ConvexDistance, TriangleTouchesBox, NearestTriangle,
//   MeshDistance); the seam correction (SmoothSeams); the records of a pair
//   (Side, PairKey, PairState, Touch, Report); then Impl: the library's world
//   and our near callback (NearCallback, TestTrigger); membership, bodies and
//   colliders joining and leaving (AddBody … Forget); what game code changed,
//   applied before a step (ApplyChanges, SyncBody, SyncOwn); after the step,
//   the write-back, the touches, the diff against the step before and the
//   reports (WriteBack … Dispatch); last the PhysicsWorld calls, which forward
//   to Impl.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <optional>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PrismShape.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// --- helpers ---------------------------------------------------------------------

// Pairing is spelled out: by default static and kinematic objects never pair,
// which would silence a static island volume against a car's exit marker.
enum Group : int {
    kBodySolid = 1 << 6,
    kStaticSolid = 1 << 7,
    kBodyTrigger = 1 << 8,
    kStaticTrigger = 1 << 9,
    kEverything = kBodySolid | kStaticSolid | kBodyTrigger | kStaticTrigger,
};

// A contact survives this many steps without a point. Even at rest the
// library now and then finds no point between a body and a mesh for a step
// (the body then sinks a little and is found again).
constexpr int kContactGraceSteps = 2;

// A trigger pair lasts while its shapes stay this close, as a contact lasts
// while the library keeps a point (its breaking threshold).
constexpr float kKeepDistance = 0.02f;

const ObjectTag& TagOf(const btCollisionObject* o) { return *static_cast<const ObjectTag*>(o->getUserPointer()); }

// The shapes of one body never meet each other.
struct SameBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const ObjectTag& ta = TagOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const ObjectTag& tb = TagOf(static_cast<btCollisionObject*>(b->m_clientObject));
        return !(ta.body && ta.body == tb.body);
    }
};

glm::vec3 AbsScale(const Node& n) { return glm::abs(n.lossyScale()); }

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-6f * (1.f + a.x) && d.y <= 1e-6f * (1.f + a.y) && d.z <= 1e-6f * (1.f + a.z);
}

btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() <= 1e-10f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.f) <= 1e-7f;
}

// A collider's own object sits where its shape's centre is, turned like its node.
btTransform OwnTransform(const Collider& c) {
    const Node& n = c.node();
    return MakeTransform(n.TransformPoint(c.ShapeCenter()), n.rotation());
}

// A compound child is placed in the body's unscaled frame.
btTransform ChildTransform(const Collider& c, const RigidBody& b) {
    const Node& n = c.node();
    const glm::quat inv = glm::inverse(b.node().rotation());
    return MakeTransform(inv * (n.TransformPoint(c.ShapeCenter()) - b.node().position()), inv * n.rotation());
}

template <class T>
void InsertById(std::vector<T*>& v, T* x) {
    auto it = std::lower_bound(v.begin(), v.end(), x, [](T* a, T* b) { return a->state().tag.id < b->state().tag.id; });
    v.insert(it, x);
}

template <class T>
void EraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

// Calls f(shape, world transform, child index) for each convex piece of an
// object; false when a piece is not convex (a triangle mesh).
template <class F>
bool ForEachConvex(const btCollisionObject* o, F&& f) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isConvex()) {
        f(static_cast<const btConvexShape*>(shape), o->getWorldTransform(), -1);
        return true;
    }
    if (!shape->isCompound()) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!compound->getChildShape(i)->isConvex()) return false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        f(static_cast<const btConvexShape*>(compound->getChildShape(i)),
          o->getWorldTransform() * compound->getChildTransform(i), i);
    return true;
}

bool AllConvex(const btCollisionObject* o) {
    return ForEachConvex(o, [](const btConvexShape*, const btTransform&, int) {});
}

bool IsMesh(const btCollisionObject* o) {
    const int type = o->getCollisionShape()->getShapeType();
    return type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE ||
           type == EMPTY_SHAPE_PROXYTYPE;
}

// --- trigger distances -----------------------------------------------------------

// Distance between two convex shapes, negative when they overlap. A trigger
// needs no penetration depth, so the costly depth search is skipped.
float ConvexDistance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1.f, 0.f, 0.f);
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return r.distance - a->getMargin() - b->getMargin();
    return -1.f;
}

// Separating axes of a triangle and a box (centre c, half extents h): the
// box's three, the triangle's plane and the nine edge-by-axis crossings.
bool TriangleTouchesBox(const btVector3* v, const btVector3& c, const btVector3& h) {
    const btVector3 p[3] = {v[0] - c, v[1] - c, v[2] - c};
    auto apart = [&](const btVector3& axis) {
        const float r = h.x() * std::abs(axis.x()) + h.y() * std::abs(axis.y()) + h.z() * std::abs(axis.z());
        const float a = axis.dot(p[0]), b = axis.dot(p[1]), d = axis.dot(p[2]);
        return std::min({a, b, d}) > r || std::max({a, b, d}) < -r;
    };
    static const btVector3 kAxes[3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    for (const btVector3& u : kAxes)
        if (apart(u)) return false;
    const btVector3 edges[3] = {p[1] - p[0], p[2] - p[1], p[0] - p[2]};
    if (apart(edges[0].cross(edges[1]))) return false;
    for (const btVector3& e : edges)
        for (const btVector3& u : kAxes)
            if (apart(u.cross(e))) return false;
    return true;
}

// The closest a convex shape (in the mesh's frame) comes to the triangles
// under its box, stopping at the first overlap. The box test first: the
// boxes of long thin triangles overlap far more than the triangles do.
struct NearestTriangle : btTriangleCallback {
    const btConvexShape* shape;
    btTransform where;
    btVector3 centre, half;
    float best = FLT_MAX;
    int triangle = -1;   // the one that gave best
    void processTriangle(btVector3* v, int, int index) override {
        if (best < 0.f || !TriangleTouchesBox(v, centre, half)) return;
        btTriangleShape t(v[0], v[1], v[2]);
        t.setMargin(0.f);
        const float d = ConvexDistance(shape, where, &t, btTransform::getIdentity());
        if (d < best) best = d, triangle = index;
    }
};

// One triangle of a mesh object by index, in the object's (scaled) frame.
bool MeshTriangle(const btCollisionObject* mesh, int index, btVector3 v[3]) {
    const btCollisionShape* shape = mesh->getCollisionShape();
    const btBvhTriangleMeshShape* tree = nullptr;
    btVector3 scale(1.f, 1.f, 1.f);
    if (shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        tree = static_cast<const btScaledBvhTriangleMeshShape*>(shape)->getChildShape();
        scale = shape->getLocalScaling();
    } else if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        tree = static_cast<const btBvhTriangleMeshShape*>(shape);
    }
    if (!tree || index < 0) return false;
    const btStridingMeshInterface* mi = tree->getMeshInterface();
    const unsigned char *vertices, *indices;
    int vertexCount, vertexStride, indexStride, faces;
    PHY_ScalarType vertexType, indexType;
    mi->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride, faces,
                                         indexType, 0);
    const bool ok = index < faces && vertexType == PHY_FLOAT && indexType == PHY_INTEGER;
    if (ok) {
        const auto* tri = reinterpret_cast<const unsigned int*>(indices + size_t(index) * size_t(indexStride));
        for (int k = 0; k < 3; ++k) {
            const auto* p = reinterpret_cast<const float*>(vertices + size_t(tri[k]) * size_t(vertexStride));
            v[k] = btVector3(p[0], p[1], p[2]) * mi->getScaling() * scale;
        }
    }
    mi->unLockReadOnlyVertexBase(0);
    return ok;
}

// The closest a convex shape comes to a mesh, or where it overlaps one; the
// triangle that overlapped last step is tried first, and while a marker stays
// inside a volume it is usually the same one.
float MeshDistance(const btCollisionObject* mesh, const btConvexShape* shape, const btTransform& world, int& triangle) {
    const btTransform where = mesh->getWorldTransform().inverse() * world;
    if (btVector3 v[3]; triangle >= 0 && MeshTriangle(mesh, triangle, v)) {
        btTriangleShape t(v[0], v[1], v[2]);
        t.setMargin(0.f);
        if (ConvexDistance(shape, where, &t, btTransform::getIdentity()) < 0.f) return -1.f;
    }
    auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    NearestTriangle near;
    near.shape = shape;
    near.where = where;
    btVector3 lo, hi;
    shape->getAabb(near.where, lo, hi);
    const btVector3 reach(kKeepDistance, kKeepDistance, kKeepDistance);
    lo -= reach;
    hi += reach;
    near.centre = 0.5f * (lo + hi);
    near.half = 0.5f * (hi - lo);
    concave->processAllTriangles(&near, lo, hi);
    triangle = near.triangle;
    return near.best;
}

// --- seams -----------------------------------------------------------------------

// A body sliding over a mesh meets the seams between its triangles; a contact
// there gets an edge's normal and throws the body up (and drops its points for
// a few steps). The library corrects such normals from the mesh's edge angles.
// Called for every point added against a mesh object (they carry the flag).
bool SmoothSeams(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                 int part1, int index1) {
    (void)w0;
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1,
                                 BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED);
    return true;
}

// --- the records of a pair -------------------------------------------------------

// One side of a touching pair as the reports name it.
struct Side {
    Handle<Node> collider;   // the collider's node
    Handle<Node> body;       // the node carrying its body, or none (static)
};

struct PairKey {
    std::uint8_t kind;   // 0 contact, 1 trigger
    std::uint64_t lo, hi;
    auto operator<=>(const PairKey&) const = default;
};

struct PairState {
    PairKey key;
    Side lo, hi;
    int missing = 0;     // steps in a row without a point
    int triangle = -1;   // see Touch
};

// What one manifold says about a pair during this step.
struct Touch {
    PairKey key;
    float minDistance;
    const btPersistentManifold* manifold;
    int childLo, childHi;
    const btCollisionObject* objLo;
    const btCollisionObject* objHi;
    int triangle = -1;   // trigger against a mesh: the triangle it overlapped
};

struct Report {
    enum Type : std::uint8_t { Exit, Enter, Contact } type;
    Handle<Node> to;
    Handle<Node> other;
    Handle<Node> otherBody;
    std::vector<glm::vec3> points;
};

Side SideOf(const ObjectTag& t, int child) {
    Side s;
    switch (t.kind) {
    case ObjectTag::Kind::Body: {
        s.body = &t.body->node();
        const auto& solids = t.body->state().solids;
        if (solids.size() == 1) s.collider = &solids[0]->node();
        else s.collider = child >= 0 && child < int(solids.size()) ? &solids[size_t(child)]->node() : &t.body->node();
        break;
    }
    case ObjectTag::Kind::Static: s.collider = &t.collider->node(); break;
    case ObjectTag::Kind::Trigger:
        s.collider = &t.collider->node();
        if (t.body) s.body = &t.body->node();
        break;
    }
    return s;
}

}   // namespace

struct PhysicsWorld::Impl {
    // --- the world and the near callback -----------------------------------------
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        Impl* impl = nullptr;
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SameBodyFilter filter;
    std::uint64_t nextId = 1;
    std::vector<RigidBody*> bodies;   // enabled, by id
    std::vector<Collider*> owned;     // colliders with objects of their own, by id
    std::vector<Handle<Collider>> dirty;
    std::vector<PairState> pairs;        // sorted by key
    std::vector<Touch> touches;          // this step's, sorted by key
    std::vector<Touch> triggerTouches;   // found during the step by the trigger test
    std::vector<Report> reports;         // scratch

    Impl() {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // Every box is refreshed at the start of each step (the library's
        // default), so moves and teleports made here need no refresh of their own.
        world.setForceUpdateAllAabbs(true);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.impl = this;
        gContactAddedCallback = &SmoothSeams;
        RegisterPrismAlgorithms(dispatcher);
        dispatcher.setNearCallback(&NearCallback);
    }

    // Trigger pairs of convex shapes are tested here, without contact points;
    // everything else goes the library's way.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool trigger = TagOf(o0).kind == ObjectTag::Kind::Trigger || TagOf(o1).kind == ObjectTag::Kind::Trigger;
        if (trigger) {
            const bool mesh0 = IsMesh(o0) || IsPrism(o0->getCollisionShape()),
                       mesh1 = IsMesh(o1) || IsPrism(o1->getCollisionShape());
            if (mesh0 && mesh1) return;   // two meshes never meet
            if ((mesh0 || AllConvex(o0)) && (mesh1 || AllConvex(o1))) {
                if (d.needsCollision(o0, o1)) static_cast<Dispatcher&>(d).impl->TestTrigger(o0, o1, mesh0, mesh1);
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    void TestTrigger(const btCollisionObject* o0, const btCollisionObject* o1, bool mesh0, bool mesh1) {
        float best = FLT_MAX;
        int c0 = -1, c1 = -1;
        int triangle = -1;
        if (mesh0 || mesh1) {
            const btCollisionObject* mesh = mesh0 ? o0 : o1;
            // A prism needs no triangle to start from (and the look-up is a search of every pair).
            const bool prism = IsPrism(mesh->getCollisionShape());
            if (!prism) triangle = LastTriangle(TagOf(o0).id, TagOf(o1).id);
            ForEachConvex(mesh0 ? o1 : o0, [&](const btConvexShape* s, const btTransform& w, int i) {
                if (best < 0.f) return;
                int tried = triangle;
                std::optional<float> exact;
                if (prism) exact = PrismDistance(mesh, s, w, kKeepDistance);
                const float d = exact ? *exact : MeshDistance(mesh, s, w, tried);
                if (d < best) best = d, (mesh0 ? c1 : c0) = i, triangle = tried;
            });
        } else {
            ForEachConvex(o0, [&](const btConvexShape* s0, const btTransform& w0, int i0) {
                ForEachConvex(o1, [&](const btConvexShape* s1, const btTransform& w1, int i1) {
                    const float d = ConvexDistance(s0, w0, s1, w1);
                    if (d < best) best = d, c0 = i0, c1 = i1;
                });
            });
        }
        if (best > kKeepDistance) return;
        Touch t{{1, TagOf(o0).id, TagOf(o1).id}, best, nullptr, c0, c1, o0, o1, triangle};
        if (t.key.lo > t.key.hi) {
            std::swap(t.key.lo, t.key.hi);
            std::swap(t.childLo, t.childHi);
            std::swap(t.objLo, t.objHi);
        }
        triggerTouches.push_back(t);
    }

    int LastTriangle(std::uint64_t a, std::uint64_t b) const {
        const PairKey key{1, std::min(a, b), std::max(a, b)};
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const PairState& p, const PairKey& k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? it->triangle : -1;
    }

    // --- membership --------------------------------------------------------------

    RigidBody* ResolveBody(const Collider& c) const {
        for (const Node* n = &c.node(); n; n = n->parent())
            if (auto* b = n->GetComponent<RigidBody>(); b && b->state().inWorld) return b;
        return nullptr;
    }

    void AddBody(RigidBody& b) {
        BodyState& s = b.state();
        world.addRigidBody(s.rb.get(), kBodySolid, s.mask);
        s.inWorld = true;
        // Adding resets gravity and may put a massless body to sleep.
        b.RefreshAfterAdd();
    }

    void RemoveBody(RigidBody& b) {
        BodyState& s = b.state();
        if (s.inWorld) world.removeRigidBody(s.rb.get());
        s.inWorld = false;
    }

    void RebuildCompound(RigidBody& b) {
        BodyState& s = b.state();
        btCompoundShape& cs = *s.compound;
        while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
        btCollisionShape* active = s.compound.get();
        btTransform offset = btTransform::getIdentity();
        if (s.solids.size() == 1) {
            active = s.solids[0]->state().shape.get();
            offset = s.solids[0]->state().childTransform;
        } else {
            for (Collider* c : s.solids) cs.addChildShape(c->state().childTransform, c->state().shape.get());
            cs.recalculateLocalAabb();
        }
        // The node stays where it is; the simulated frame moves with the offset.
        const btTransform nodeFrame = s.rb->getWorldTransform() * s.offset.inverse();
        s.offset = offset;
        SetBodyTransform(s, nodeFrame * offset);
        if (active != s.active) {
            s.active = active;
            s.rb->setCollisionShape(active);
            // Cached pair algorithms were chosen for the old shape.
            if (s.inWorld && s.rb->getBroadphaseHandle())
                world.getPairCache()->cleanProxyFromPairs(s.rb->getBroadphaseHandle(), &dispatcher);
        }
        b.RefreshMass();
        const int mask = s.solids.empty() ? 0 : kEverything;
        if (s.inWorld && mask != s.mask) {
            s.mask = mask;
            RemoveBody(b);
            AddBody(b);
        }
        s.mask = mask;
        if (s.inWorld) world.updateSingleAabb(s.rb.get());
    }

    static void SetBodyTransform(BodyState& s, const btTransform& t) {
        s.rb->setWorldTransform(t);
        s.rb->setInterpolationWorldTransform(t);
    }

    void Detach(Collider& c) {
        ColliderState& s = c.state();
        if (s.place == ColliderState::Place::Child) {
            EraseOne(s.body->state().solids, &c);
            RebuildCompound(*s.body);
        } else if (s.place == ColliderState::Place::Own) {
            if (s.inWorld) world.removeCollisionObject(s.object.get());
            s.inWorld = false;
            EraseOne(owned, &c);
            if (s.body) EraseOne(s.body->state().triggers, &c);
        }
        s.place = ColliderState::Place::None;
        s.body = nullptr;
        s.tag.body = nullptr;
    }

    void Attach(Collider& c) {
        ColliderState& s = c.state();
        RigidBody* b = ResolveBody(c);
        s.builtScale = AbsScale(c.node());
        s.shape = c.BuildShape(s.builtScale);
        s.syncedVersion = c.node().transformVersion();
        s.parent = c.node().parent();
        s.body = b;
        if (b && !c.isTrigger()) {
            s.place = ColliderState::Place::Child;
            s.childTransform = ChildTransform(c, *b);
            InsertById(b->state().solids, &c);
            RebuildCompound(*b);
            return;
        }
        s.place = ColliderState::Place::Own;
        s.tag.kind = c.isTrigger() ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static;
        s.tag.body = b;
        if (!s.object) s.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *s.object;
        o.setUserPointer(&s.tag);
        o.setCollisionShape(s.shape.get());
        o.setWorldTransform(OwnTransform(c));
        int group = kStaticSolid, mask = kBodySolid | kBodyTrigger;
        if (c.isTrigger()) {
            o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A trigger must be tested even against a resting or static neighbour.
            o.forceActivationState(DISABLE_DEACTIVATION);
            group = b ? kBodyTrigger : kStaticTrigger;
            mask = b ? kEverything : kBodySolid | kBodyTrigger;
        } else {
            o.setCollisionFlags(o.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o.forceActivationState(ACTIVE_TAG);
        }
        if (IsMesh(&o)) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        else o.setCollisionFlags(o.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        world.addCollisionObject(&o, group, mask);
        s.inWorld = true;
        InsertById(owned, &c);
        if (b) InsertById(b->state().triggers, &c);
    }

    // Seen in the middle of syncing: the collider keeps its place for this
    // step and finds its body at the next.
    void Reparented(Collider& c) {
        c.state().parent = c.node().parent();
        if (c.state().dirty) return;
        c.state().dirty = true;
        dirty.emplace_back(&c);
    }

    void Forget(Collider& c) {
        std::erase_if(dirty, [&](const Handle<Collider>& h) { return h.get() == &c; });
    }

    // --- before the step: what game code changed ---------------------------------

    void ApplyChanges() {
        if (!dirty.empty()) {
            std::vector<Handle<Collider>> batch;
            batch.swap(dirty);
            std::sort(batch.begin(), batch.end(), [](const Handle<Collider>& a, const Handle<Collider>& b) {
                const auto ia = a ? a->state().tag.id : 0, ib = b ? b->state().tag.id : 0;
                return ia < ib;
            });
            for (auto& h : batch) {
                Collider* c = h.get();
                if (!c || !c->state().dirty) continue;
                c->state().dirty = false;
                Detach(*c);
                if (c->isActiveAndEnabled()) Attach(*c);
            }
        }
        for (RigidBody* b : bodies) SyncBody(*b);
        for (Collider* c : owned) SyncOwn(*c);
    }

    void SyncBody(RigidBody& b) {
        BodyState& s = b.state();
        const Node& n = b.node();
        if (n.transformVersion() != s.syncedVersion) {
            const btTransform t = MakeTransform(n.position(), n.rotation()) * s.offset;
            if (!SameTransform(t, s.rb->getWorldTransform())) SetBodyTransform(s, t);
            s.syncedVersion = n.transformVersion();
        }
        bool moved = false, reshaped = false;
        for (Collider* c : s.solids) {
            ColliderState& cs = c->state();
            if (c->node().transformVersion() == cs.syncedVersion) continue;
            if (c->node().parent() != cs.parent) Reparented(*c);
            const glm::vec3 scale = AbsScale(c->node());
            if (!SameScale(scale, cs.builtScale)) {
                cs.builtScale = scale;
                cs.shape = c->BuildShape(scale);
                reshaped = true;
            }
            const btTransform t = ChildTransform(*c, b);
            if (!SameTransform(t, cs.childTransform)) moved = true;
            cs.childTransform = t;
            cs.syncedVersion = c->node().transformVersion();
        }
        if (reshaped || (moved && s.solids.size() == 1)) {
            RebuildCompound(b);
        } else if (moved) {
            for (size_t i = 0; i < s.solids.size(); ++i)
                s.compound->updateChildTransform(int(i), s.solids[i]->state().childTransform, false);
            s.compound->recalculateLocalAabb();
        }
    }

    void SyncOwn(Collider& c) {
        ColliderState& s = c.state();
        if (c.node().transformVersion() == s.syncedVersion) return;
        if (c.node().parent() != s.parent) Reparented(c);
        const glm::vec3 scale = AbsScale(c.node());
        if (!SameScale(scale, s.builtScale) && c.RescaleShape(*s.shape, scale)) {
            // Changed in place; its pairs find their points anew every step.
            s.builtScale = scale;
        } else if (!SameScale(scale, s.builtScale)) {
            s.builtScale = scale;
            auto shape = c.BuildShape(scale);
            s.object->setCollisionShape(shape.get());
            s.shape = std::move(shape);
            // Kept points still lie on the old surface and would hold a body
            // up over an edge that has moved away: the next step finds them anew.
            if (s.inWorld && s.object->getBroadphaseHandle())
                world.getPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(), &dispatcher);
        }
        s.object->setWorldTransform(OwnTransform(c));
        s.syncedVersion = c.node().transformVersion();
    }

    // --- after the step ----------------------------------------------------------

    void WriteBack() {
        for (RigidBody* b : bodies) {
            BodyState& s = b->state();
            if (b->isKinematic() || !s.rb->isActive()) continue;
            const btTransform t = s.rb->getWorldTransform() * s.offset.inverse();
            Node& n = b->node();
            n.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
            s.syncedVersion = n.transformVersion();
            for (Collider* c : s.solids) c->state().syncedVersion = c->node().transformVersion();
        }
    }

    void CollectTouches() {
        touches.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const ObjectTag& t0 = TagOf(o0);
            const ObjectTag& t1 = TagOf(o1);
            if (t0.body && t0.body == t1.body) continue;
            float minDistance = m->getContactPoint(0).getDistance();
            for (int p = 1; p < points; ++p) minDistance = std::min(minDistance, m->getContactPoint(p).getDistance());
            const btManifoldPoint& first = m->getContactPoint(0);
            const bool trigger = t0.kind == ObjectTag::Kind::Trigger || t1.kind == ObjectTag::Kind::Trigger;
            Touch t{{std::uint8_t(trigger), t0.id, t1.id}, minDistance, m, first.m_index0, first.m_index1, o0, o1};
            if (t0.id > t1.id) {
                std::swap(t.key.lo, t.key.hi);
                std::swap(t.childLo, t.childHi);
                std::swap(t.objLo, t.objHi);
            }
            touches.push_back(t);
        }
        touches.insert(touches.end(), triggerTouches.begin(), triggerTouches.end());
        std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });
    }

    // Contact points at the bodies' positions after the step: the manifold's
    // world points are from before it.
    static void AddPoints(const btPersistentManifold& m, std::vector<glm::vec3>& out) {
        const btTransform& t0 = m.getBody0()->getWorldTransform();
        const btTransform& t1 = m.getBody1()->getWorldTransform();
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& pt = m.getContactPoint(p);
            out.push_back(ToGlm((t0(pt.m_localPointA) + t1(pt.m_localPointB)) * 0.5f));
        }
    }

    void Diff() {
        CollectTouches();
        std::vector<PairState> next;
        next.reserve(pairs.size() + 8);
        std::vector<Report> exits, enters, contacts;
        size_t old = 0;
        for (size_t i = 0; i < touches.size();) {
            size_t j = i;
            float minDistance = touches[i].minDistance;
            while (j < touches.size() && touches[j].key == touches[i].key)
                minDistance = std::min(minDistance, touches[j++].minDistance);
            const PairKey key = touches[i].key;
            while (old < pairs.size() && pairs[old].key < key) Missing(pairs[old++], next, exits);
            if (old < pairs.size() && pairs[old].key == key) {
                next.push_back(std::move(pairs[old++]));
                next.back().missing = 0;
                next.back().triangle = touches[i].triangle;
            } else if (minDistance <= kBeginDistance) {
                const Touch& t = touches[i];
                PairState p{key, SideOf(TagOf(t.objLo), t.childLo), SideOf(TagOf(t.objHi), t.childHi), 0, t.triangle};
                if (key.kind == 1) {
                    AddTriggerReports(Report::Enter, p, enters);
                } else {
                    std::vector<glm::vec3> points;
                    for (size_t k = i; k < j; ++k) AddPoints(*touches[k].manifold, points);
                    AddContactReports(p, std::move(points), contacts);
                }
                next.push_back(std::move(p));
            }
            i = j;
        }
        while (old < pairs.size()) Missing(pairs[old++], next, exits);
        pairs.swap(next);
        reports.clear();
        for (auto* group : {&exits, &enters, &contacts})
            for (auto& r : *group) reports.push_back(std::move(r));
    }

    static void Missing(PairState& p, std::vector<PairState>& next, std::vector<Report>& exits) {
        if (p.key.kind == 1) AddTriggerReports(Report::Exit, p, exits);
        else if (++p.missing <= kContactGraceSteps) next.push_back(std::move(p));
    }

    // Both sides hear of a trigger pair, on the collider's node and on its
    // body's node; the other side is named the same way.
    static void AddTriggerReports(Report::Type type, const PairState& p, std::vector<Report>& out) {
        auto tell = [&](const Side& to, const Side& other) {
            out.push_back({type, to.collider, other.collider, other.body, {}});
            if (to.body && to.body != to.collider) out.push_back({type, to.body, other.collider, other.body, {}});
        };
        tell(p.lo, p.hi);
        tell(p.hi, p.lo);
    }

    static void AddContactReports(const PairState& p, std::vector<glm::vec3> points, std::vector<Report>& out) {
        auto carrier = [](const Side& s) { return s.body ? s.body : s.collider; };
        out.push_back({Report::Contact, carrier(p.lo), carrier(p.hi), p.hi.collider, points});
        out.push_back({Report::Contact, carrier(p.hi), carrier(p.lo), p.lo.collider, std::move(points)});
    }

    void Dispatch() {
        std::vector<Report> batch;
        batch.swap(reports);
        std::vector<Handle<Behaviour>> targets;
        for (const Report& r : batch) {
            Node* to = r.to.get();
            Node* other = r.other.get();
            if (!to || !other || !to->activeInHierarchy()) continue;
            targets.clear();
            for (auto& b : to->behaviours()) targets.emplace_back(b.get());
            for (auto& h : targets) {
                Behaviour* b = h.get();
                if (!b || !b->isActiveAndEnabled()) continue;
                if (r.type == Report::Contact) {
                    b->OnContactBegin(ContactEvent{other, r.otherBody.get(), r.points});
                } else {
                    const TriggerEvent e{other, r.otherBody.get()};
                    if (r.type == Report::Enter) b->OnTriggerEnter(e);
                    else b->OnTriggerExit(e);
                }
            }
        }
    }
};

// --- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* p = world.GetSystem<PhysicsWorld>()) return *p;
    return *world.AddSystem<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first; any still here must not reach back.
    for (RigidBody* b : impl_->bodies) {
        impl_->RemoveBody(*b);
        b->state().world = nullptr;
        for (Collider* c : b->state().solids) c->state().world = nullptr, c->state().place = ColliderState::Place::None;
    }
    for (Collider* c : impl_->owned) {
        if (c->state().inWorld) impl_->world.removeCollisionObject(c->state().object.get());
        c->state().world = nullptr;
        c->state().place = ColliderState::Place::None;
        c->state().inWorld = false;
    }
}

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }

size_t PhysicsWorld::touchingPairCount() const { return impl_->pairs.size(); }
std::uint64_t PhysicsWorld::NextId() { return impl_->nextId++; }

void PhysicsWorld::FixedStep(World&, float dt) {
    impl_->ApplyChanges();
    impl_->triggerTouches.clear();
    // Exactly one step of our own fixed length: no hidden accumulator.
    impl_->world.stepSimulation(dt, 0);
    impl_->WriteBack();
    impl_->Diff();
    impl_->Dispatch();
}

void PhysicsWorld::BodyEnabled(RigidBody& body) {
    BodyState& s = body.state();
    const Node& n = body.node();
    Impl::SetBodyTransform(s, MakeTransform(n.position(), n.rotation()) * s.offset);
    s.syncedVersion = n.transformVersion();
    impl_->AddBody(body);
    InsertById(impl_->bodies, &body);
    // Colliders below may have belonged to an outer body or been static.
    std::vector<Collider*> below;
    body.node().GetComponentsInChildren(below);
    for (Collider* c : below) ColliderChanged(*c);
}

void PhysicsWorld::BodyDisabled(RigidBody& body) {
    BodyState& s = body.state();
    std::vector<Collider*> mine = s.solids;
    mine.insert(mine.end(), s.triggers.begin(), s.triggers.end());
    for (Collider* c : mine) impl_->Detach(*c);
    impl_->RemoveBody(body);
    EraseOne(impl_->bodies, &body);
    for (Collider* c : mine) ColliderChanged(*c);
}

void PhysicsWorld::BodyFlagsChanged(RigidBody& body) {
    if (!body.state().inWorld) return;
    impl_->RemoveBody(body);
    impl_->AddBody(body);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.state().dirty) return;
    c.state().dirty = true;
    impl_->dirty.emplace_back(&c);
}

void PhysicsWorld::ColliderDisabled(Collider& c) {
    impl_->Detach(c);
    c.state().dirty = false;
    impl_->Forget(c);
}

}   // namespace engine
