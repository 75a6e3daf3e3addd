// Automation scripts: any text parses or is refused with the number of a
// real line and a short, valid message; outside text in messages is cut.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Script.h"
#include "engine/core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    int line = 0;
    std::string error;
    if (!app::CheckScript(text, line, error)) {
        const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
        FUZZ_CHECK(line >= 1 && line <= lines);
        FUZZ_CHECK(!error.empty() && engine::IsValidUtf8(error));
        FUZZ_CHECK(error.size() < 300);
    }
    const std::string shown = app::ShortForMessage(text);
    FUZZ_CHECK(engine::IsValidUtf8(shown) && shown.size() < 100);
    return 0;
}
