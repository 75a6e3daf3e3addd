#pragma once
// The navigation service of a world: navigation data added to it, the build
// service that fills that data (synchronously, or on one worker thread with
// the result swapped in at the start of a frame), and the queries that agents
// and game code run on the current mesh.
//
// Deterministic mode (the default; tests and seeded headless runs): an
// asynchronous build always lands at the start of the next frame, however
// long it takes, so a run replays exactly. Otherwise it lands at the start of
// the first frame after it has finished, and the frame never waits.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavSystem : public WorldSystem {
public:
    static NavSystem& Of(World& world);   // adds itself on first use

    NavSystem();
    ~NavSystem() override;

    // --- build service ------------------------------------------------------------------
    static NavMeshBuildSettings GetSettingsByID(int agentTypeID);     // the defaults; only type 0 exists
    NavMeshDataInstance AddNavMeshData(const NavMeshDataPtr& data);   // queries now use it (the newest added wins)
    void RemoveNavMeshData(NavMeshDataInstance& instance);            // no longer used; the instance is reset
    // Rebuilds data before returning (waits for any asynchronous build first).
    bool UpdateNavMeshData(const NavMeshDataPtr& data, const NavMeshBuildSettings& settings,
                           const std::vector<NavMeshBuildSource>& sources, const NavBounds& bounds);
    // Queues a rebuild on the worker; the sources are copied, so the caller may refill its list.
    NavMeshBuildOperationPtr UpdateNavMeshDataAsync(const NavMeshDataPtr& data, const NavMeshBuildSettings& settings,
                                                    const std::vector<NavMeshBuildSource>& sources,
                                                    const NavBounds& bounds);
    void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }
    bool deterministic() const { return deterministic_; }
    // Without a worker thread (a build without threads: the browser's) the
    // queued builds run on the main thread at the next frame's start, in
    // order, which is where deterministic mode lands them anyway: the same
    // meshes at the same frames.
    void SetThreaded(bool threaded) { threaded_ = threaded; }
    bool threaded() const { return threaded_; }
    bool building() const;   // an asynchronous build has not landed yet

    // --- queries on the current mesh (all false when there is none) ---------------------------
    bool SamplePosition(const glm::vec3& p, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas) const;
    bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit,
                 int areaMask = kAllAreas) const;   // true when blocked before `to`
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path, int areaMask = kAllAreas) const;
    // SamplePosition then Raycast from the point found, finding its polygon once (see NavMeshBuild).
    bool SampleAndRaycast(const glm::vec3& p, float maxDistance, const glm::vec3& to, NavMeshHit& start,
                          NavMeshHit& hit, bool& blocked, int areaMask = kAllAreas) const;
    const NavMeshBuild* currentMesh() const;
    std::uint64_t meshVersion() const { return meshVersion_; }   // changes whenever currentMesh may have

    void BeginFrame(World&) override;

private:
    struct Job {
        NavMeshDataPtr data;
        NavMeshBuildSettings settings;
        std::vector<NavMeshBuildSource> sources;
        NavBounds bounds;
        NavMeshBuildOperationPtr operation;
        NavMeshBuildPtr result;   // set by the worker
        bool built = false;
    };
    struct Instance {
        std::uint64_t id;
        NavMeshDataPtr data;
    };

    void WorkerLoop();
    void LandFinished(bool waitForAll);   // main thread: swaps finished builds in, in order
    void BuildQueuedHere();               // without a worker: builds what is queued, in order
    void Land(Job& job);

    std::vector<Instance> instances_;
    std::uint64_t nextInstanceId_ = 1;
    std::uint64_t meshVersion_ = 1;
    bool deterministic_ = true;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool threaded_ = false;
#else
    bool threaded_ = true;
#endif

    mutable std::mutex mutex_;
    std::condition_variable wake_;            // worker: a job is queued or the system is closing
    std::condition_variable finished_;        // main thread: a job is built
    std::deque<std::shared_ptr<Job>> jobs_;   // in submission order; the worker builds the first unbuilt one
    bool closing_ = false;
    std::thread worker_;
};

}   // namespace engine
