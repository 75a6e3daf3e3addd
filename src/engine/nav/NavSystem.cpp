/*
 * Builds navigation meshes on request, swaps them in on the main thread and passes queries to the
 * mesh in use. An asynchronous request becomes a job in a queue; the worker, or the main thread
 * when there is none, builds jobs in order, and landing then publishes each result and marks its
 * operation done. The mutex guards the queue and each data's newest build, while landed meshes and
 * versions belong to the main thread and are read without it.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

NavSystem& NavSystem::Of(World& world) {
    if (auto* s = world.GetSystem<NavSystem>()) return *s;
    return *world.AddSystem<NavSystem>();
}

NavSystem::NavSystem() = default;

// The flag is set under the mutex so the worker cannot miss it between checking its wait condition
// and going to sleep. A build already running is finished before the join returns; jobs not yet
// started are dropped.
NavSystem::~NavSystem() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// --- build service -----------------------------------------------------------------------

NavMeshBuildSettings NavSystem::GetSettingsByID(int agentTypeID) {
    NavMeshBuildSettings s;
    s.agentTypeID = agentTypeID;
    return s;
}

NavMeshDataInstance NavSystem::AddNavMeshData(const NavMeshDataPtr& data) {
    if (!data) return {};
    instances_.push_back({nextInstanceId_++, data});
    ++meshVersion_;
    return {instances_.back().id};
}

// Ids start at 1, so a handle already reset to 0 matches nothing and a second removal changes
// nothing. Only the world's entry goes; the data keeps its mesh.
void NavSystem::RemoveNavMeshData(NavMeshDataInstance& instance) {
    const auto it =
        std::find_if(instances_.begin(), instances_.end(), [&](const Instance& i) { return i.id == instance.id; });
    if (it != instances_.end()) {
        instances_.erase(it);
        ++meshVersion_;
    }
    instance.id = 0;
}

bool NavSystem::UpdateNavMeshData(const NavMeshDataPtr& data, const NavMeshBuildSettings& settings,
                                  const std::vector<NavMeshBuildSource>& sources, const NavBounds& bounds) {
    if (!data) return false;
    // Earlier asynchronous builds land first, so they cannot overwrite this one later.
    LandFinished(true);
    NavMeshBuildPtr built = NavMeshBuild::Build(settings, sources, bounds, data->latest_.get());
    if (built->failed()) Log::Warning("[NavSystem] a navigation build failed; the mesh is empty until the next one");
    {
        // The landing above emptied the queue, but this field is still shared with the worker,
        // which takes it as the base for the next queued build.
        std::lock_guard lock(mutex_);
        data->latest_ = built;
    }
    data->current_ = std::move(built);
    ++data->version_;
    ++meshVersion_;
    return !data->current_->empty();
}

NavMeshBuildOperationPtr NavSystem::UpdateNavMeshDataAsync(const NavMeshDataPtr& data,
                                                           const NavMeshBuildSettings& settings,
                                                           const std::vector<NavMeshBuildSource>& sources,
                                                           const NavBounds& bounds) {
    auto op = std::make_shared<NavMeshBuildOperation>();
    if (!data) {
        op->done_ = true;
        return op;
    }
    auto job = std::make_shared<Job>();
    job->data = data;
    job->settings = settings;
    job->sources = sources;
    job->bounds = bounds;
    job->operation = op;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The thread starts with the first queued job, so a world that never builds asynchronously
        // has none.
        if (threaded_ && !worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
    return op;
}

bool NavSystem::building() const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty();
}

void NavSystem::BeginFrame(World&) { LandFinished(deterministic_); }

void NavSystem::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // This second owner keeps the job alive while it is built with the mutex released.
        std::shared_ptr<Job> job;
        wake_.wait(lock, [&] {
            if (closing_) return true;
            for (auto& j : jobs_)
                if (!j->built) return (job = j), true;
            return false;
        });
        if (closing_) return;
        // Builds for one data run in order, each on the one before it.
        const NavMeshBuildPtr previous = job->data->latest_;
        lock.unlock();
        NavMeshBuildPtr result = NavMeshBuild::Build(job->settings, job->sources, job->bounds, previous.get());
        lock.lock();
        job->data->latest_ = result;
        job->result = std::move(result);
        job->built = true;
        finished_.notify_all();
    }
}

// The caller holds the mutex. With two jobs queued for one data, the second builds on the first
// one's result, though neither has landed yet.
void NavSystem::BuildQueuedHere() {
    for (auto& job : jobs_) {
        if (job->built) continue;
        // Builds for one data run in order, each on the one before it, as on the worker.
        NavMeshBuildPtr result =
            NavMeshBuild::Build(job->settings, job->sources, job->bounds, job->data->latest_.get());
        job->data->latest_ = result;
        job->result = std::move(result);
        job->built = true;
    }
}

void NavSystem::LandFinished(bool waitForAll) {
    if (!threaded_ && !worker_.joinable()) {
        std::lock_guard lock(mutex_);
        BuildQueuedHere();
    }
    std::vector<std::shared_ptr<Job>> ready;
    {
        std::unique_lock lock(mutex_);
        if (waitForAll)
            finished_.wait(lock,
                           [&] { return std::all_of(jobs_.begin(), jobs_.end(), [](auto& j) { return j->built; }); });
        // Only the built jobs at the front are taken, so meshes land in the order they were
        // requested. With jobs built, built, unbuilt, two land and the third stays queued.
        while (!jobs_.empty() && jobs_.front()->built) {
            ready.push_back(std::move(jobs_.front()));
            jobs_.pop_front();
        }
    }
    // Landing needs no lock: a built job is never picked up again by the worker.
    for (auto& job : ready) Land(*job);
}

void NavSystem::Land(Job& job) {
    if (job.result->failed())
        Log::Warning("[NavSystem] a navigation build failed; the mesh is empty until the next one");
    job.data->current_ = std::move(job.result);
    ++job.data->version_;
    ++meshVersion_;
    job.operation->done_ = true;
}

// --- queries ----------------------------------------------------------------------------------

const NavMeshBuild* NavSystem::currentMesh() const {
    // Newest first, skipping data without a landed build: an older mesh stays in use until the
    // newer data gets its first. A landed but empty mesh still counts and is chosen.
    for (auto it = instances_.rbegin(); it != instances_.rend(); ++it)
        if (const NavMeshBuild* m = it->data->mesh()) return m;
    return nullptr;
}

bool NavSystem::SamplePosition(const glm::vec3& p, NavMeshHit& hit, float maxDistance, int areaMask) const {
    if (const NavMeshBuild* m = currentMesh()) return m->SamplePosition(p, hit, maxDistance, areaMask);
    hit = NavMeshHit{};
    return false;
}

bool NavSystem::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit, int areaMask) const {
    if (const NavMeshBuild* m = currentMesh()) return m->Raycast(from, to, hit, areaMask);
    // Without a mesh the ray counts as blocked at its own start, so this returns true where the
    // other queries return false.
    hit = NavMeshHit{};
    hit.position = from;
    hit.distance = 0.f;
    hit.hit = true;
    return true;
}

bool NavSystem::SampleAndRaycast(const glm::vec3& p, float maxDistance, const glm::vec3& to, NavMeshHit& start,
                                 NavMeshHit& hit, bool& blocked, int areaMask) const {
    if (const NavMeshBuild* m = currentMesh())
        return m->SampleAndRaycast(p, maxDistance, to, start, hit, blocked, areaMask);
    // Only the start is reset; the hit and the blocked flag keep the caller's values.
    start = NavMeshHit{};
    return false;
}

bool NavSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path, int areaMask) const {
    if (const NavMeshBuild* m = currentMesh()) return m->CalculatePath(from, to, path, areaMask);
    path = NavPath{};
    return false;
}

}   // namespace engine
