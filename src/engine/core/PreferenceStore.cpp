/*
 * Getters answer from the map in memory alone; the file is read in full once, when the store
 * opens. A setter changes the map, notes the key as pending and calls Flush, which writes the
 * pending keys in one transaction unless a Group is alive. An open db_ means changes go to the
 * file; when it is null the same calls work on the map and Flush returns at once. A failed write
 * leaves its keys pending, so a later Flush carries them along. The hook, the exclusive flag and
 * the shared store are process-wide and live in function statics.
 */
#include "engine/core/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {
const char* kTag = "[PreferenceStore] ";

// Built on first use, so a hook can be set before a store exists, whatever the order of static
// initialisation.
PreferenceStore::CommitHook& Hook() {
    static PreferenceStore::CommitHook hook;
    return hook;
}

bool& Exclusive() {
    static bool exclusive = false;
    return exclusive;
}
// These numbers are stored in the kind column, so changing them would make existing files read
// wrongly.
enum Kind { kInt = 0, kText = 1 };

std::unique_ptr<PreferenceStore>& SharedStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// A key as messages show it: quoted and cut, since a damaged store can hold anything.
std::string Shown(const std::string& key) {
    constexpr size_t kMax = 64;
    if (key.size() <= kMax) return "'" + key + "'";
    // Steps back to the first byte of a UTF-8 character: with a two-byte character at bytes 63 and
    // 64, cut goes from 64 to 63 and the whole character is left out.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;   // not inside a character
    return "'" + key.substr(0, cut) + "…'";
}

const char* TypeName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "whole number";
    case SQLITE_FLOAT: return "fraction";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "blob";
    default: return "null";
    }
}

// The URI form of a path for opening with query parameters.
std::string FileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (char ch : std::filesystem::absolute(file).string()) {
        // These three have a meaning of their own in a URI: unescaped, a folder named "a#b" would
        // end the path at "a". Here it becomes "a%23b".
        if (ch == '%' || ch == '?' || ch == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(ch));
            uri += hex;
        } else {
            uri += ch;
        }
    }
    return uri;
}
}   // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) {
        NotSaving("there is no data folder");
        return;
    }
    // The error is kept, not acted on: it matters only if the open below fails too, and then it
    // names the cause better than SQLite's message.
    std::error_code folderError;
    std::filesystem::create_directories(file_.parent_path(), folderError);
    const Outcome first = OpenWritable();
    if (first.code == SQLITE_OK) return;
    // Only SQLite's own verdict on the bytes justifies moving the player's file.
    if (first.code == SQLITE_CORRUPT || first.code == SQLITE_NOTADB) {
        // A failed SetAside has already called NotSaving, so there is nothing more to report.
        // After a successful one the name is free and the second open creates an empty store.
        if (!SetAside(first.message)) return;
        const Outcome fresh = OpenWritable();
        if (fresh.code != SQLITE_OK) NotSaving("cannot create " + file_.string() + " (" + fresh.message + ")");
        return;
    }
    // Fills values_ from what can still be read; NotSaving then leaves the store without a
    // connection but keeps those values.
    LoadReadOnly();
    NotSaving(folderError
                  ? "cannot create the folder " + file_.parent_path().string() + " (" + folderError.message() + ")"
                  : "cannot write " + file_.string() + " (" + first.message + ")");
}

PreferenceStore::~PreferenceStore() {
    Flush();   // a last chance for changes a full disk held back
    Close();
}

void PreferenceStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Leaves db_ open only when the returned code is 0; each failing path closes it. The constructor
// relies on this and on the code being a primary one.
PreferenceStore::Outcome PreferenceStore::OpenWritable() {
    Close();
    // Code and message are taken before Close, since both belong to the connection. The mask cuts
    // an extended code to its primary one, so variants of SQLITE_CORRUPT still match in the
    // constructor.
    auto failed = [this](int rc, std::string message = {}) {
        Outcome o{db_ ? sqlite3_errcode(db_) & 0xff : rc & 0xff, message};
        if (o.message.empty()) o.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return o;
    };
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // SQLite quietly opens a file it may not write read-only; that is trouble, not a store.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        return {SQLITE_READONLY, "the file is read-only"};
    }
    // Waits up to two seconds for another connection's lock before giving up. It comes before the
    // statements below because they may already need one.
    sqlite3_busy_timeout(db_, 2000);
    // Exclusive locking before WAL keeps SQLite from ever mapping a shared index file.
    if (Exclusive() && sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed(SQLITE_ERROR);
    // WAL with full sync: each committed write survives a crash or power loss.
    for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;",
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                            "ivalue INTEGER, svalue TEXT);"})
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return failed(SQLITE_ERROR);
    const Outcome loaded = Load();
    if (loaded.code != SQLITE_OK) Close();
    return loaded;
}

// Replaces values_ only after the last row was read without error; on failure the map stays as it
// was. Bad single rows are skipped with a warning, while a failed check or read fails the whole
// load.
PreferenceStore::Outcome PreferenceStore::Load() {
    auto failed = [this](sqlite3_stmt* st) {
        Outcome o{sqlite3_errcode(db_) & 0xff, sqlite3_errmsg(db_)};
        sqlite3_finalize(st);
        // A step that gave no row may leave no error code behind; without this the caller would
        // take the failure for success.
        if (o.code == SQLITE_OK) o.code = SQLITE_ERROR;
        return o;
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr) != SQLITE_OK) return failed(st);
    if (sqlite3_step(st) != SQLITE_ROW) return failed(st);
    const unsigned char* verdict = sqlite3_column_text(st, 0);
    // Copied because the text belongs to the statement and is gone after finalize.
    const std::string check = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(st);
    // The check itself ran without error here, so its finding is turned into the code that makes
    // the constructor move the file aside.
    if (check != "ok") return {SQLITE_CORRUPT, check};
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs;", -1, &st, nullptr) != SQLITE_OK)
        return failed(st);
    std::map<std::string, Value> read;
    int keyless = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // The table may have been in the file before this code's CREATE TABLE IF NOT EXISTS, which
        // then changes nothing, so NOT NULL can't be relied on.
        if (sqlite3_column_type(st, 0) == SQLITE_NULL) {
            ++keyless;
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string key(text ? text : "", size_t(sqlite3_column_bytes(st, 0)));
        // A kind that is not an integer becomes -1, which matches neither known kind and ends in
        // the last branch below.
        const int kind = sqlite3_column_type(st, 1) == SQLITE_INTEGER ? sqlite3_column_int(st, 1) : -1;
        const int column = kind == kInt ? 2 : 3;
        const int type = sqlite3_column_type(st, column);
        // A value that is not what its kind says is dropped, so the reader gets the field's default.
        if (kind == kInt && type == SQLITE_INTEGER) {
            // Read as 64 bits so the range can be tested: 2147483648 is reported and dropped,
            // where a 32-bit read would have cut it to a wrong number.
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= INT_MIN && v <= INT_MAX) read[key] = int(v);
            else
                Log::Warning(std::string(kTag) + "saved value " + Shown(key) + " holds " + std::to_string(v) +
                             ", outside the range of a stored number; using its default");
        } else if (kind == kText && type == SQLITE_TEXT) {
            const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            read[key] = std::string(s ? s : "", size_t(sqlite3_column_bytes(st, 3)));
        } else if (kind == kInt || kind == kText) {
            Log::Warning(std::string(kTag) + "saved value " + Shown(key) + " holds a " + TypeName(type) + " where a " +
                         (kind == kInt ? "whole number" : "text") + " belongs; using its default");
        } else {
            Log::Warning(std::string(kTag) + "saved value " + Shown(key) + " is of no known kind; using its default");
        }
    }
    // Any end other than SQLITE_DONE means rows may be missing, so the partial map is thrown away.
    if (rc != SQLITE_DONE) return failed(st);
    sqlite3_finalize(st);
    if (keyless)
        Log::Warning(std::string(kTag) + "skipped " + std::to_string(keyless) + " saved row" +
                     (keyless == 1 ? "" : "s") + " without a key in " + file_.string());
    values_ = std::move(read);
    return {};
}

// Reads what a file that cannot be written still holds. A WAL file in a folder
// that cannot take its side files opens only as immutable.
void PreferenceStore::LoadReadOnly() {
    const std::string immutable = FileUri(file_) + "?immutable=1";
    const std::pair<const char*, int> attempts[] = {{file_.c_str(), SQLITE_OPEN_READONLY},
                                                    {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
    for (const auto& [name, flags] : attempts) {
        Close();
        const bool opened = sqlite3_open_v2(name, &db_, flags, nullptr) == SQLITE_OK;
        if (opened) sqlite3_busy_timeout(db_, 2000);
        // The first attempt that loads wins; the immutable one comes second because it makes
        // SQLite ignore locks and a WAL file beside the database.
        if (opened && Load().code == SQLITE_OK) break;
    }
    Close();
}

// Closing first makes persistent() false and turns later Flush calls into no-ops. Values in memory
// stay, but pending changes are not written.
void PreferenceStore::NotSaving(const std::string& why) {
    Close();
    problem_ = why;
    Log::Warning(std::string(kTag) + "progress will not be saved until this is fixed: " + why);
}

// Returns true when the original name is free for a fresh file. On false the store is already
// memory only and empty, with the reason reported.
bool PreferenceStore::SetAside(const std::string& why) {
    Close();
    values_.clear();
    const DateTime t = Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::filesystem::path base = file_;
    base += std::string(".damaged-") + stamp;
    std::filesystem::path aside = base;
    std::error_code ec;
    // Two moves within the same second would share a name, so the second gets "-2", the next "-3",
    // up to "-99".
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 100; ++n) aside = base.string() + "-" + std::to_string(n);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        NotSaving("saved progress in " + file_.string() + " is unreadable (" + why +
                  ") and could not be moved aside (" + ec.message() + ")");
        return false;
    }
    // The log goes with the file it belongs to; a fresh file must not meet it.
    for (const char* extra : {"-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += extra;
        if (!std::filesystem::exists(side, ec)) continue;
        std::filesystem::path sideAside = aside;
        sideAside += extra;
        // The WAL takes the moved file's name plus "-wal", where SQLite looks for it. One that
        // can't be moved is deleted, as is the "-shm" index, which SQLite rebuilds from the WAL.
        if (std::string(extra) == "-wal") std::filesystem::rename(side, sideAside, ec);
        if (std::string(extra) == "-shm" || ec) std::filesystem::remove(side, ec);
    }
    Log::Warning(std::string(kTag) + "saved progress in " + file_.string() + " is unreadable (" + why +
                 "); moved it to " + aside.string() + " and starting with defaults");
    return true;
}

// Only the key is noted; its value is looked up at write time, so several changes to one key in a
// group cost one statement and the last one counts.
void PreferenceStore::Changed(const std::string& key) {
    pending_.insert(key);
    Flush();
}

void PreferenceStore::Flush() {
    // Inside a group the changes just gather; the outermost Group's destructor calls this again.
    if (groupDepth_ > 0 || !db_ || (pending_.empty() && !erasePending_)) return;
    if (WritePending()) {
        pending_.clear();
        erasePending_ = false;
        if (writeFailing_) Log::Info(std::string(kTag) + "progress is being saved again");
        writeFailing_ = false;
        problem_.clear();
        // Runs after the commit and after the pending state is cleared, so the hook sees a store
        // with nothing left to write.
        if (Hook()) Hook()();
        return;
    }
    // Pending keys stay pending: the next write that gets through takes them along.
    if (!writeFailing_) {
        // The message is read before the ROLLBACK below, whose own result would replace it. The
        // connection stays open for another try, so persistent() remains true.
        problem_ = "cannot write " + file_.string() + " (" + sqlite3_errmsg(db_) + ")";
        Log::Warning(std::string(kTag) + "progress will not be saved until this is fixed: " + problem_);
    }
    writeFailing_ = true;
    // SQLite ends the transaction itself on some errors, and a failed BEGIN opens none. One left
    // open would make the next BEGIN fail, and with it each later write.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

// On false a transaction may still be open; Flush rolls it back. Pending state is left to the
// caller as well.
bool PreferenceStore::WritePending() {
    // IMMEDIATE takes the write lock here, so waiting for another writer happens before any row is
    // touched.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // Must run before the keys: after DeleteAll and then SetInt in one group, the new value has to
    // survive the erase.
    if (erasePending_ && sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* drop = nullptr;
    bool ok =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4);", -1,
                           &put, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &drop, nullptr) == SQLITE_OK;
    for (auto key = pending_.begin(); ok && key != pending_.end(); ++key) {
        auto it = values_.find(*key);
        // A pending key missing from the map was deleted, so its row goes; otherwise the row is
        // inserted or replaced.
        sqlite3_stmt* st = it == values_.end() ? drop : put;
        // Both statements are reused from key to key, and SQLite refuses new bindings on one that
        // has been stepped and not reset.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key->data(), int(key->size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            if (auto* i = std::get_if<int>(&it->second)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int64(st, 3, *i);
                // Reset keeps old bindings, so the unused column is set to null; otherwise a
                // number written after a text would carry that text along.
                sqlite3_bind_null(st, 4);
            } else {
                const std::string& s = std::get<std::string>(it->second);
                sqlite3_bind_int(st, 2, kText);
                sqlite3_bind_null(st, 3);
                sqlite3_bind_text(st, 4, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // Finalizing a null statement does nothing, so this also covers a prepare that failed.
    sqlite3_finalize(put);
    sqlite3_finalize(drop);
    return ok && sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

PreferenceStore::Group::Group(PreferenceStore& store) : store_(store) { ++store_.groupDepth_; }

PreferenceStore::Group::~Group() {
    // An inner group only lowers the count: with two nested, it goes from 2 to 1 and nothing is
    // written until the outer one ends. The store must outlive its groups.
    if (--store_.groupDepth_ == 0) store_.Flush();
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    // Happens when the key was last set as a text. The stored value is left alone, so HasKey still
    // returns true.
    Log::Warning(std::string(kTag) + "saved value " + Shown(key) +
                 " holds a text where a whole number belongs; using its default");
    return def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    Log::Warning(std::string(kTag) + "saved value " + Shown(key) +
                 " holds a whole number where a text belongs; using its default");
    return def;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// The map changes first, so readers see the new value even if the write fails. A value equal to
// the old one is written again.
void PreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Changed(key);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Changed(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    Changed(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // The erase covers these keys, so they need no statements of their own; keys set later are
    // added anew.
    pending_.clear();
    erasePending_ = true;
    Flush();
}

void PreferenceStore::Save() {
    // Moves committed pages from the WAL into the main file as far as possible without waiting for
    // other connections. The result is ignored because the commits are already durable.
    if (db_) sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE);", nullptr, nullptr, nullptr);
}

PreferenceStore& PreferenceStore::Shared() {
    // The reference handed out is valid only until OpenShared or CloseShared destroys the store.
    if (!SharedStore()) OpenShared(DataDirectory());
    return *SharedStore();
}

void PreferenceStore::OpenShared(const std::filesystem::path& dir) {
    // The old store flushes and closes before the new one opens, so the two never hold the same
    // file at once.
    SharedStore().reset();
    // An empty folder is passed on as an empty path, meaning memory only; joined with the name it
    // would become a file in the working directory.
    SharedStore() = std::make_unique<PreferenceStore>(dir.empty() ? dir : dir / "prefs.sqlite3");
}

// A later Shared() opens a new store in DataDirectory(), not in the folder last given to
// OpenShared.
void PreferenceStore::CloseShared() { SharedStore().reset(); }

void PreferenceStore::SetCommitHook(CommitHook hook) { Hook() = std::move(hook); }

void PreferenceStore::SetExclusive(bool exclusive) { Exclusive() = exclusive; }

void PreferenceStore::StopSaving(const std::string& why) {
    // A store already without a connection keeps its first reason and does not warn again.
    if (db_) NotSaving(why);
}

}   // namespace engine
