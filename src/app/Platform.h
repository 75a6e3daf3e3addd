#pragma once
// What differs between the desktop and the browser, for main() and nothing
// else: how real-time frames are driven, how saved progress reaches lasting
// storage, and how the page around the game is told things. Each function has
// one desktop and one browser definition (PlatformDesktop.cpp,
// PlatformBrowser.cpp); the build links exactly one of them.
#include <filesystem>
#include <functional>

namespace engine {
class World;
class WorldRunner;
}   // namespace engine

namespace app::platform {

// Whether the game may start threads (the navigation mesh's worker).
bool HasThreads();

// Opens the shared preference store in the data folder, with whatever the
// platform needs to make each committed group last.
void OpenStore(const std::filesystem::path& dataDir);

// Real-time frames until beforeFrame says stop: beforeFrame shows the frame
// drawn last and gathers input, then the runner draws the next. The desktop
// loops here and returns at the end; the browser schedules one turn per
// animation frame and returns at once, and then returns true: main must leave
// everything the turns use alive and return without tearing it down.
bool RunRealtime(engine::WorldRunner& runner, std::function<bool()> beforeFrame);

// The first frame is on screen (the browser hides its loading screen).
void FirstFrameShown();

// The page may ask the running world for its state and send it the back
// gesture; a device may vibrate.
void Attach(engine::World& world);

}   // namespace app::platform
