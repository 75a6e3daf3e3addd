/*
 * Finds the folders for saved data and for the executable, and holds a lock file so that one
 * holder at a time uses a folder. The data folder comes from the override, then XDG_DATA_HOME,
 * then the home directory; an empty path means none was found. FolderLock keeps its lock for as
 * long as its descriptor stays open.
 */
#include "engine/core/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path p;
    return p;
}

// The base-directory rules: a relative value is invalid and ignored.
std::filesystem::path AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeDirectory() {
    if (auto home = AbsoluteVariable("HOME"); !home.empty()) return home;
    // Without HOME the account database still knows where home is.
    std::vector<char> buffer(16384);
    // The strings in entry point into buffer; the returned path copies pw_dir before buffer goes
    // away.
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}
}   // namespace

std::filesystem::path DataDirectory(std::string* why) {
    if (!Override().empty()) return Override();
    if (auto xdg = AbsoluteVariable("XDG_DATA_HOME"); !xdg.empty()) return xdg / "splashderby";
    if (auto home = HomeDirectory(); !home.empty()) return home / ".local/share/splashderby";
    if (why) *why = "no home folder is known (HOME is unset or relative and the account has none)";
    return {};
}

void SetDataDirectory(const std::filesystem::path& dir) { Override() = dir; }

std::filesystem::path ApplicationDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

FolderLock::~FolderLock() {
    // Closing the descriptor releases the flock.
    if (fd_ >= 0) close(fd_);
}

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& dir, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "game.lock";
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
    // lock after this object is gone. A failed create_directories shows up here as a failed open.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);   // a read-only folder still locks an existing file
    if (fd < 0) {
        if (why) *why = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        close(fd);
        if (why) *why = file.string() + ": " + std::strerror(error);
        return error == EWOULDBLOCK ? Result::kInUse : Result::kUnavailable;
    }
    // The old lock is dropped only once the new one is held, so a failed Acquire leaves it in
    // place. Acquiring the same folder twice reports kInUse, because flock treats separate opens
    // as rivals.
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return Result::kHeld;
}

}   // namespace engine
