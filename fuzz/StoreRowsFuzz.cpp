// Rows of a valid store, as any program could have written them: keys and
// values of every SQLite type, NULLs, numbers out of range, texts where
// numbers belong. The store and the save manager read them without crashing
// or undefined behaviour, and every field reads as a value the game can use.
#include <cstdint>
#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "FuzzSupport.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

const char* const kKeys[] = {"palyerCarSkin", "playerCarLevel",  "playerName", "disableShake",
                             "scenesIndex",   "killCount",       "loginTime",  "coinCount",
                             "playerCarID",   "playerUnlockCar", "uid"};

// One value of a type the next byte picks.
void BindValue(sqlite3_stmt* st, int column, fuzz::Bytes& in) {
    switch (in.Byte() % 5) {
    case 0: sqlite3_bind_null(st, column); break;
    case 1: sqlite3_bind_int64(st, column, in.Int64()); break;
    case 2: sqlite3_bind_double(st, column, double(in.Int64()) / double(1 + in.Byte())); break;
    case 3: {
        const std::string s = in.Text(32);
        sqlite3_bind_text(st, column, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const std::string s = in.Text(32);
        sqlite3_bind_blob(st, column, s.data(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const fs::path dir = fuzz::EmptyFolder("sd_fuzz_rows_");
    const fs::path file = dir / "prefs.sqlite3";
    { engine::PreferenceStore fresh(file); }   // the store's own schema

    fuzz::Bytes in(data, size);
    sqlite3* db = nullptr;
    FUZZ_CHECK(sqlite3_open(file.c_str(), &db) == SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(db,
                                  "INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4);",
                                  -1, &st, nullptr) == SQLITE_OK);
    for (int row = 0; row < 16 && !in.empty(); ++row) {
        const std::uint8_t k = in.Byte();
        if (k < 200) sqlite3_bind_text(st, 1, kKeys[k % 11], -1, SQLITE_STATIC);
        else BindValue(st, 1, in);   // any key at all, NULL included
        if (in.Byte() % 4 == 0) BindValue(st, 2, in);
        else sqlite3_bind_int(st, 2, in.Byte() % 3);
        BindValue(st, 3, in);
        BindValue(st, 4, in);
        sqlite3_step(st);   // a row the schema refuses is simply not there
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);

    engine::PreferenceStore::OpenShared(dir);
    {
        engine::World world;
        auto* save = world.CreateNode("SaveManager")->AddComponent<SaveManager>();
        FUZZ_CHECK(save->scenesIndex >= 0 && save->scenesIndex < SaveManager::kArenaCount);
        FUZZ_CHECK(engine::IsValidUtf8(save->playerName));
        // Arithmetic on what was read stays defined (the sanitizer watches).
        save->SaveKillCount(1);
        save->SaveCoinCount(save->coinCount);
    }
    engine::PreferenceStore::CloseShared();
    return 0;
}
