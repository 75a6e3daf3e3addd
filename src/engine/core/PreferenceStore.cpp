#include "engine/core/PreferenceStore.h"

#include <sqlite3.h>

#include <cassert>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {
const char* kTag = "[PreferenceStore] ";
enum Kind { kInt = 0, kText = 1 };

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::unique_ptr<PreferenceStore>& SharedStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (Open() && Load()) return;
    SetAside(db_ ? sqlite3_errmsg(db_) : "cannot open");
    if (!(Open() && Load())) {
        Log::Error(std::string(kTag) + "cannot create " + file_.string() + "; progress will not be kept");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
}

PreferenceStore::~PreferenceStore() {
    if (db_) sqlite3_close(db_);
}

bool PreferenceStore::Open() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: each committed write survives a crash or power loss.
    return Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=FULL;") &&
           Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                     "ivalue INTEGER, svalue TEXT);");
}

bool PreferenceStore::Load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) return false;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs;", -1, &st, nullptr) != SQLITE_OK)
        return false;
    values_.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (sqlite3_column_int(st, 1) == kInt) {
            values_[key] = int(sqlite3_column_int64(st, 2));
        } else {
            const unsigned char* text = sqlite3_column_text(st, 3);
            values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void PreferenceStore::SetAside(const std::string& why) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
    const DateTime t = Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::filesystem::path aside = file_;
    aside += std::string(".damaged-") + stamp;
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    for (const char* extra : {"-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += extra;
        std::filesystem::remove(side, ec);
    }
    Log::Warning(std::string(kTag) + "saved progress in " + file_.string() + " is unreadable (" + why +
                 "); moved it to " + aside.string() + " and starting with defaults");
}

void PreferenceStore::Write(const std::string& key, const std::variant<int, std::string>& value) {
    values_[key] = value;
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4);",
                           -1, &st, nullptr) != SQLITE_OK) {
        Log::Error(std::string(kTag) + "cannot write " + key + ": " + sqlite3_errmsg(db_));
        return;
    }
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(st, 2, kInt);
        sqlite3_bind_int64(st, 3, *i);
        sqlite3_bind_null(st, 4);
    } else {
        sqlite3_bind_int(st, 2, kText);
        sqlite3_bind_null(st, 3);
        sqlite3_bind_text(st, 4, std::get<std::string>(value).c_str(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st) != SQLITE_DONE) Log::Error(std::string(kTag) + "cannot write " + key + ": " + sqlite3_errmsg(db_));
    sqlite3_finalize(st);
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : def;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void PreferenceStore::SetInt(const std::string& key, int value) { Write(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void PreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &st, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    if (db_ && !Exec(db_, "DELETE FROM prefs;")) Log::Error(std::string(kTag) + "cannot erase: " + sqlite3_errmsg(db_));
}

void PreferenceStore::Save() {
    if (db_) Exec(db_, "PRAGMA wal_checkpoint(PASSIVE);");
}

PreferenceStore& PreferenceStore::Shared() {
    if (!SharedStore()) OpenShared(DataDirectory());
    return *SharedStore();
}

void PreferenceStore::OpenShared(const std::filesystem::path& dir) {
    SharedStore().reset();
    SharedStore() = std::make_unique<PreferenceStore>(dir / "prefs.sqlite3");
}

void PreferenceStore::CloseShared() { SharedStore().reset(); }

}  // namespace engine
