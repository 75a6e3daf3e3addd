// A store file's bytes, whatever they are: the store opens (setting a
// damaged file aside, or reading what it holds), answers reads, and takes a
// write. Nothing may crash, and what it reads back is what it holds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/PreferenceStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const fs::path dir = fuzz::EmptyFolder("sd_fuzz_store_");
    const fs::path file = dir / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        engine::PreferenceStore store(file);
        for (const char* key : {"playerName", "coinCount", "killCount", "playerCarLevel", "scenesIndex"}) {
            (void)store.GetInt(key, 7);
            (void)store.GetString(key, "x");
        }
        store.SetInt("coinCount", 5);
        FUZZ_CHECK(store.GetInt("coinCount") == 5);
    }
    return 0;
}
