// The browser's side of the platform: the page (web/main.js) keeps the data
// folder in IndexedDB, holds the one-tab lock before the module starts, hides
// its loading screen at the first frame and turns the back gesture into
// sd_back. Everything here speaks to that page through Module.* functions it
// defines; each call checks they are there, so the module also runs in a bare
// page (or under node, where none of this is called).
#include <emscripten.h>

#include <string>

#include "app/Platform.h"
#include "app/Script.h"
#include "engine/audio/Vibration.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/WorldRunner.h"
#include "engine/input/Input.h"

namespace {

engine::World* gWorld = nullptr;

struct Loop {
    engine::WorldRunner* runner = nullptr;
    std::function<bool()> beforeFrame;
};

void Turn(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (!loop->beforeFrame()) {
        emscripten_cancel_main_loop();
        return;
    }
    loop->runner->FrameRealtime();
}

// clang-format off
EM_JS(void, PersistStore, (), { if (Module.sdPersist) Module.sdPersist(); });
EM_JS(int, StorageRefused, (), { return Module.sdStorageOk === false ? 1 : 0; });
EM_JS(void, TellFirstFrame, (), { if (Module.sdFirstFrame) Module.sdFirstFrame(); });
EM_JS(void, VibrateFor, (int ms), { if (navigator.vibrate) try { navigator.vibrate(ms); } catch (e) {} });
// clang-format on

constexpr const char* kRefused =
    "the browser does not keep this site's data (private browsing, or its storage is refused or full)";

}   // namespace

namespace app::platform {

bool HasThreads() { return false; }

// The file lives in the module's memory; after each commit the page copies the
// folder to IndexedDB in one transaction, so a reload finds whole groups only.
void OpenStore(const std::filesystem::path& dataDir) {
    engine::PreferenceStore::SetExclusive(true);
    engine::PreferenceStore::SetCommitHook([] { PersistStore(); });
    engine::PreferenceStore::OpenShared(dataDir);
    if (StorageRefused()) engine::PreferenceStore::Shared().StopSaving(kRefused);
}

bool RunRealtime(engine::WorldRunner& runner, std::function<bool()> beforeFrame) {
    static Loop loop;
    loop = {&runner, std::move(beforeFrame)};
    emscripten_set_main_loop_arg(Turn, &loop, 0, false);   // 0: the page's animation frames
    return true;
}

void FirstFrameShown() { TellFirstFrame(); }

void Attach(engine::World& world) {
    gWorld = &world;
    engine::Vibration::Of(world).SetSink(
        [](const engine::Vibration::Request& r) { VibrateFor(int(r.seconds * 1000.f + 0.5f)); });
}

}   // namespace app::platform

// Called by the page.
extern "C" {

// The same JSON line as the scripts' state command, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* sd_state() {
    static std::string state;
    state = gWorld ? app::DescribeState(*gWorld) : "{}";
    return state.c_str();
}

// The browser's back gesture: the phone's back key, as Escape is on the desktop.
EMSCRIPTEN_KEEPALIVE void sd_back() {
    if (!gWorld) return;
    engine::Input& in = engine::Input::Of(*gWorld);
    in.PushKey(engine::Key::AppBack, true);
    in.PushKey(engine::Key::AppBack, false);
}

// A copy to IndexedDB failed (quota, storage cleared under the page): said as
// a full disk is; the store stays open, so the next commit's copy tries again.
EMSCRIPTEN_KEEPALIVE void sd_storage_failed() {
    engine::Log::Warning(std::string("[PreferenceStore] progress will not be saved until this is fixed: ") + kRefused);
}
}
