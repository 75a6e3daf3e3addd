#pragma once
// The persistent key-value store of integers and texts: one SQLite file.
// Every write is its own durable transaction, so a crash never loses a value
// that was written. A damaged or unreadable file is moved aside (reported in
// the log) and the store starts empty instead of failing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);   // opens or creates the file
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

    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return db_ != nullptr; }   // false only if even a fresh file failed

    // The store the game uses; opened by the application (or a test) in the data directory.
    static PreferenceStore& Shared();
    static void OpenShared(const std::filesystem::path& dataDirectory);
    static void CloseShared();

private:
    bool Open();
    bool Load();
    void SetAside(const std::string& why);
    void Write(const std::string& key, const std::variant<int, std::string>& value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace engine
