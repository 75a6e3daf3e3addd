#pragma once
// Where the game may write: $XDG_DATA_HOME/splashderby, else
// ~/.local/share/splashderby, unless --data-dir (SetDataDirectory) says otherwise.
#include <filesystem>
#include <string>

namespace engine {

// Empty when there is no home to put it in; `why` then says what is missing.
std::filesystem::path DataDirectory(std::string* why = nullptr);
void SetDataDirectory(const std::filesystem::path& dir);
std::filesystem::path ApplicationDirectory();   // the folder of the running executable

// One game per data folder: held for as long as the object lives (the process,
// in the game), released by the system however the process ends.
class FolderLock {
public:
    enum class Result { kHeld, kInUse, kUnavailable };   // unavailable: no lock file can be made there
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    Result Acquire(const std::filesystem::path& dir, std::string* why = nullptr);

private:
    int fd_ = -1;
};

}   // namespace engine
