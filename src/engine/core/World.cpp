#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"

namespace engine {

struct World::RoutineEntry {
    RoutineId id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    bool running = false;   // inside resume(): destroying the frame must wait
    bool stop = false;
    bool failed = false;
};

World::World() : tweens_(std::make_unique<TweenManager>()) {}

World::~World() {
    for (auto& e : routines_)
        if (e->root) e->root.destroy();
    routines_.clear();
    tweens_->Clear();
    while (!roots_.empty()) DestroyTree(*roots_.back());
    systemCache_.clear();
    systems_.clear();
}

// --- the frame ------------------------------------------------------------------

inline bool World::Live(const Behaviour& b) {
    return b.started_ && b.enabled_ && b.node_ && b.node_->activeInHierarchy();
}

void World::Frame(float dt) {
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        ~FrameScope() { flag = false; }
    } scope{inFrame_};

    // 0. Time advances before anything reads it; finished background work lands.
    ++frame_;
    if (timeStopped_) dt = 0.f;
    deltaTime_ = dt;
    time_ += dt;
    MarkDueDestroys();   // delays that ran out with this frame's time
    // Systems are walked by index everywhere: one may add another (X::Of) meanwhile.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(*this);

    // 1. Input first, so this frame's updates see this frame's touches.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->DispatchInput(*this);

    // 2. Physics at its own fixed rate; a long frame catches up a bounded
    //    number of steps rather than spiralling.
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ >= kFixedDeltaTime - 1e-7 && steps < kMaxFixedStepsPerFrame) {
        RunStarts();
        inFixedStep_ = true;
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = behaviours_[i]; b && Live(*b)) b->FixedUpdate();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(*this, kFixedDeltaTime);
        inFixedStep_ = false;
        fixedTime_ += kFixedDeltaTime;
        accumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::min<double>(accumulator_, kFixedDeltaTime);

    // 3. Starts before the first Update; behaviours created during Update start next frame.
    RunStarts();
    {
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = behaviours_[i]; b && Live(*b)) b->Update();
    }

    // 4. Routines after the updates, so a wait-until sees this frame's state.
    ResumeRoutines();

    // 5. Tweens, then 6. LateUpdate, which may follow what the tweens moved (cameras).
    tweens_->Tick(dt);
    {
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = behaviours_[i]; b && Live(*b)) b->LateUpdate();
    }

    // 7. Drawing sees the frame's final state.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw(*this);

    // 8. Destroys last: anything earlier in the frame may still hold the node.
    CarryOutDestroys();
    CompactBehaviours();
}

void World::CallOnGUI() {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && Live(*b) && !b->node().destroyDueInHierarchy()) b->OnGUI();
}

void World::BroadcastApplicationPause(bool paused) {
    // Not only started behaviours: a pause can arrive before the first frame,
    // and a service woken in Awake still wants to hear it.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->awoken_ && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

// --- lifecycle ------------------------------------------------------------------

void World::Register(Behaviour* b) {
    b->slot_ = behaviours_.size();
    behaviours_.push_back(b);
}

void World::Unregister(Behaviour* b) {
    if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) {
        behaviours_[b->slot_] = nullptr;
        holes_ = true;
    }
}

void World::CompactBehaviours() {
    if (!holes_) return;
    size_t out = 0;
    for (Behaviour* b : behaviours_)
        if (b) {
            b->slot_ = out;
            behaviours_[out++] = b;
        }
    behaviours_.resize(out);
    holes_ = false;
}

void World::Wake(Node& n) {
    // Parent before children; each behaviour gets Awake then OnEnable.
    if (!n.activeSelf_ || n.pendingDestroy_) return;
    for (size_t i = 0; i < n.behaviours_.size(); ++i) {
        Behaviour* b = n.behaviours_[i].get();
        if (b->destroyed_) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        if (b->enabled_ && !b->enabledCalled_ && n.activeInHierarchy()) {
            b->enabledCalled_ = true;
            b->OnEnable();
            if (!b->started_) pendingStart_.push_back(b);
        }
    }
    for (size_t i = 0; i < n.children_.size(); ++i) Wake(*n.children_[i]);
}

void World::DisableTree(Node& n) {
    // Children before parents, the mirror of Wake.
    for (size_t i = n.children_.size(); i-- > 0;) DisableTree(*n.children_[i]);
    for (auto& b : n.behaviours_) {
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        StopAllRoutines(b.get());
    }
}

void World::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Handle<Behaviour>> batch;
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Behaviour* b = h.get();
            if (!b || b->started_ || b->destroyed_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

// --- scene tree -----------------------------------------------------------------

Node* World::CreateNode(std::string name, Node* parent) {
    return Adopt(std::make_unique<Node>(std::move(name)), parent);
}

Node* World::Instantiate(const Template& t, Node* parent) { return Adopt(t.Create(), parent); }

Node* World::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    auto tree = t.Create();
    tree->SetLocalPosition(position);
    tree->SetLocalRotation(rotation);
    Node* n = Adopt(std::move(tree), parent);
    if (parent) {
        n->SetPosition(position);
        n->SetRotation(rotation);
    }
    return n;
}

Node* World::Adopt(std::unique_ptr<Node> tree, Node* parent) {
    if (parent) return parent->AddChild(std::move(tree));
    Node* raw = tree.get();
    roots_.push_back(std::move(tree));
    raw->JoinWorld(this);
    if (raw->activeSelf_) Wake(*raw);
    return raw;
}

std::unique_ptr<Node> World::DetachRoot(Node* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::Destroy(Node* node, float delaySeconds) {
    if (!node) return;
    const double at = time_ + delaySeconds;
    pendingDestroy_.push_back({node, nullptr, at});
    // Due by this frame's end: from now on nothing draws it, so the frame
    // that swaps one panel for another never shows both.
    if (Due(at)) {
        node->destroyDue_ = true;
        destroysDue_ = true;
    }
}

void World::MarkDueDestroys() {
    for (const PendingDestroy& p : pendingDestroy_)
        if (Node* n = p.node.get(); n && Due(p.at)) {
            n->destroyDue_ = true;
            destroysDue_ = true;
        }
}

void World::Destroy(Behaviour* behaviour) {
    if (!behaviour) return;
    pendingDestroy_.push_back({nullptr, behaviour, time_});
}

void World::DestroyImmediate(Node* node) {
    if (!node) return;
    if (inFrame_) {
        // Deleting a tree mid-frame can pull a node out from under a walk in
        // progress (a behaviour list, a routine, a hit test): refuse, and let
        // step 8 do it as an ordinary destroy.
        Log::Error("[World] DestroyImmediate of " + node->name() +
                   " inside a frame; destroyed at the frame's end instead");
        Destroy(node);
        return;
    }
    DestroyTree(*node);
}

void World::CarryOutDestroys() {
    // OnDestroy may ask for more destroys; those already due are carried out too.
    for (;;) {
        auto isDue = [this](const PendingDestroy& p) { return Due(p.at); };
        if (std::none_of(pendingDestroy_.begin(), pendingDestroy_.end(), isDue)) break;
        std::vector<PendingDestroy> due, later;
        for (auto& p : pendingDestroy_) (isDue(p) ? due : later).push_back(std::move(p));
        pendingDestroy_ = std::move(later);
        for (auto& p : due) {
            if (Node* n = p.node.get()) {
                DestroyTree(*n);
            } else if (Behaviour* b = p.behaviour.get()) {
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    b->OnDisable();
                }
                StopAllRoutines(b);
                if (b->awoken_) b->OnDestroy();
                b->destroyed_ = true;
                b->node().RemoveComponent(b);
            }
        }
    }
    destroysDue_ = false;   // every node that was due is gone
}

void World::DestroyTree(Node& n) {
    if (n.pendingDestroy_) return;
    if (n.activeInHierarchy()) DisableTree(n);
    n.pendingDestroy_ = true;
    std::vector<Node*> order;   // children before parents
    std::function<void(Node&)> collect = [&](Node& x) {
        for (auto& c : x.children_) collect(*c);
        order.push_back(&x);
    };
    collect(n);
    for (Node* x : order) {
        x->pendingDestroy_ = true;
        for (auto& b : x->behaviours_) {
            StopAllRoutines(b.get());
            if (b->awoken_ && !b->destroyed_) b->OnDestroy();
            b->destroyed_ = true;
        }
        tweens_->Kill(*x);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->NodeDestroyed(*x);
    }
    for (Node* x : order)
        for (auto& b : x->behaviours_) Unregister(b.get());
    if (n.parent_) n.parent_->DetachChild(&n);   // the returned owner deletes the tree here
    else DetachRoot(&n);
}

Node* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name() == first) return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

// --- routines -------------------------------------------------------------------

RoutineId World::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry* e = entry.get();
    e->id = nextRoutineId_++;
    e->owner = owner;
    e->root = h;
    h.promise().world = this;
    h.promise().failed = &e->failed;
    routines_.push_back(std::move(entry));
    e->running = true;
    h.resume();
    e->running = false;
    if (h.promise().done || e->failed || e->stop) {
        h.destroy();
        e->root = {};
    }
    return e->id;
}

void World::StopRoutine(RoutineId id) {
    for (auto& e : routines_) {
        if (e->id != id || !e->root) continue;
        if (e->running) {
            e->stop = true;
        } else {
            auto h = e->root;
            e->root = {};
            h.destroy();   // also destroys the routine it awaits
        }
        return;
    }
}

void World::StopAllRoutines(Behaviour* owner) {
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->owner == owner && routines_[i]->root) StopRoutine(routines_[i]->id);
}

bool World::IsRoutineRunning(RoutineId id) const {
    for (auto& e : routines_)
        if (e->id == id) return e->root && !e->stop;
    return false;
}

size_t World::routineCount() const {
    size_t n = 0;
    for (auto& e : routines_) n += e->root && !e->stop;
    return n;
}

void World::ResumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (!e->root || e->stop) continue;
        Routine::promise_type* p = &e->root.promise();
        while (p->child) p = &p->child.promise();
        if (frame_ <= p->suspendFrame) continue;
        bool ready = false;
        switch (p->wait) {
        case Routine::WaitKind::Seconds: ready = time_ >= p->deadline - 1e-9; break;
        case Routine::WaitKind::Frame: ready = true; break;
        case Routine::WaitKind::Until: ready = p->until(); break;
        case Routine::WaitKind::None: ready = false; break;
        }
        if (!ready) continue;
        p->wait = Routine::WaitKind::None;
        e->running = true;
        Routine::Handle::from_promise(*p).resume();
        e->running = false;
        if (e->root.promise().done || e->failed || e->stop) {
            auto h = e->root;
            e->root = {};
            h.destroy();
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->root; });
}

}   // namespace engine
