#pragma once
// The persistent key-value store of integers and texts: one SQLite file.
// Every write (or group of writes) is its own durable transaction, so a crash
// never loses a value that was committed and never keeps half of a group.
//
// Opening tells damage from trouble. A file SQLite calls corrupt or not a
// database is moved aside (reported in the log) and the store starts empty.
// Anything else that stops writing (a full disk, a read-only folder or file,
// an I/O error) leaves the file alone: the store reads what it can, keeps the
// values in memory and says once that progress is not being saved.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);   // opens or creates the file; empty: memory only
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Save();   // writes are already durable; kept so callers can say "now"

    // Writes made while a Group is alive reach the file in one transaction
    // when the outermost group ends: all of them or, after a crash, none.
    class Group {
    public:
        explicit Group(PreferenceStore& store);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        PreferenceStore& store_;
    };

    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return db_ != nullptr; }        // false when progress cannot be saved this run
    const std::string& problem() const { return problem_; }   // why not, when not

    // Where the file lives in storage that keeps it only when told (a
    // browser's), the platform passes a hook that runs after every commit:
    // the file then holds whole groups only, the moment to copy it.
    using CommitHook = std::function<void()>;
    static void SetCommitHook(CommitHook hook);
    // The platform says the file will not outlive the run after all (the
    // browser refused its storage): the game goes on, saying once that
    // progress is not being saved.
    void StopSaving(const std::string& why);
    // One connection for the file's life, with no shared-memory index beside
    // it: for file systems without shared mappings (the browser's). Set
    // before the store opens.
    static void SetExclusive(bool exclusive);

    // The store the game uses; opened by the application (or a test) in the data directory.
    static PreferenceStore& Shared();
    static void OpenShared(const std::filesystem::path& dataDirectory);
    static void CloseShared();

private:
    using Value = std::variant<int, std::string>;
    struct Outcome {
        int code = 0;   // SQLite's primary result code; 0 when the store opened
        std::string message;
    };

    Outcome OpenWritable();
    Outcome Load();
    void LoadReadOnly();
    bool SetAside(const std::string& why);
    void NotSaving(const std::string& why);
    void Close();
    void Changed(const std::string& key);
    void Flush();
    bool WritePending();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    std::set<std::string> pending_;   // keys changed in memory and not yet committed
    bool erasePending_ = false;
    int groupDepth_ = 0;
    bool writeFailing_ = false;   // the last commit failed: said once until one succeeds
    std::string problem_;
};

}   // namespace engine
