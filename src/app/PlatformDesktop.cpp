#include "app/Platform.h"

#include "engine/core/PreferenceStore.h"
#include "engine/core/WorldRunner.h"

namespace app::platform {

// The headless game built for node has no threads, like the browser.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
bool HasThreads() { return false; }
#else
bool HasThreads() { return true; }
#endif

// The data folder is on a disk: every commit is durable by itself.
void OpenStore(const std::filesystem::path& dataDir) { engine::PreferenceStore::OpenShared(dataDir); }

bool RunRealtime(engine::WorldRunner& runner, std::function<bool()> beforeFrame) {
    runner.RunRealtime(beforeFrame);
    return false;
}

void FirstFrameShown() {}

void Attach(engine::World&) {}

}   // namespace app::platform
