#pragma once
// Navigation data: the object a build fills and the world queries once it is
// added (NavSystem::AddNavMeshData). Builds replace its mesh as a whole, on
// the main thread, so a query never sees half a mesh.
#include <cstdint>
#include <memory>

#include "engine/nav/NavMeshBuild.h"

namespace engine {

class NavMeshData {
public:
    const NavMeshBuild* mesh() const { return current_.get(); }   // nullptr until the first build lands
    std::uint64_t version() const { return version_; }            // changes with every build that lands

private:
    friend class NavSystem;
    NavMeshBuildPtr current_;   // main thread only
    NavMeshBuildPtr
        latest_;   // the newest build, landed or not; the worker's base for rescaling (guarded by NavSystem)
    std::uint64_t version_ = 0;
};

using NavMeshDataPtr = std::shared_ptr<NavMeshData>;

// The handle under which data is added to a world.
struct NavMeshDataInstance {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

// An asynchronous update: done once its build has landed, at the start of a frame.
class NavMeshBuildOperation {
public:
    bool isDone() const { return done_; }

private:
    friend class NavSystem;
    bool done_ = false;
};

using NavMeshBuildOperationPtr = std::shared_ptr<NavMeshBuildOperation>;

}   // namespace engine
