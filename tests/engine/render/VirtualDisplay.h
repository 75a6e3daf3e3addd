#pragma once
// Drawing tests need an X display. With none, this starts a private Xvfb for
// the test process (and stops it at the end); when that is impossible the
// reason is reported, so a run without a display fails loudly, never silently.
#include <string>

namespace testing_support {

// True when a display is usable; otherwise `why` says what is missing.
bool EnsureDisplay(std::string& why);

}  // namespace testing_support
