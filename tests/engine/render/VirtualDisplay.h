#pragma once
// Drawing tests need an X display. With none, this starts a private Xvfb for
// the test process (and stops it at the end); when that is impossible the
// reason is reported, so a run without a display fails loudly, never silently.
#include <memory>
#include <string>

#include "engine/render/gl/Window.h"

namespace testing_support {

// True when a display is usable; otherwise `why` says what is missing.
bool EnsureDisplay(std::string& why);

// A window for a drawing test (540 x 960 points, no vsync, so frames run
// back to back), on a display started if need be; nullptr with `why` set
// when there is no display or no GL 3.3.
std::unique_ptr<engine::Window> OpenDrawingWindow(std::string& why);

}   // namespace testing_support
