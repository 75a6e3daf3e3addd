/*
 * Wraps SQLite's default file system to inject faults, and runs a test body without root's rights.
 * Every file SQLite opens here is a File with the real file's structure right behind it, and the
 * method table forwards calls to that real file. Write and ShmMap consult the switches of the
 * current FaultyDisk, and Write also counts the commits that reach a write-ahead log. The tables
 * and the counting state are global, so only one FaultyDisk may exist at a time, and it must be
 * created before the database is opened.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace testing_support {
namespace {
// Null whenever no FaultyDisk is alive, so the wrappers test it before reading a switch.
FaultyDisk* g_disk = nullptr;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// base has to come first, because SQLite hands back a pointer to it that is cast to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool wal;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
// A write-ahead log frame starts with a 24-byte header whose second word is
// the database size after the commit, nonzero only on a commit's last frame;
// the page that follows that header completes the commit.
bool g_commitEnding = false;

int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (g_disk && g_disk->full) return SQLITE_FULL;
    const bool wal = reinterpret_cast<File*>(f)->wal;
    if (!g_disk || !wal) return Real(f)->pMethods->xWrite(Real(f), p, n, at);
    // The check comes before the write, so nothing of the chosen commit reaches the log. With
    // dieAtCommit 3, the first log write after two counted commits kills the process, and SIGKILL
    // leaves no chance for cleanup.
    if (g_disk->dieAtCommit > 0 && g_disk->commits + 1 >= g_disk->dieAtCommit) std::raise(SIGKILL);
    const int rc = Real(f)->pMethods->xWrite(Real(f), p, n, at);
    // The header raised the flag on the previous log write, so this write is the page that
    // completes the commit.
    if (g_commitEnding) {
        g_commitEnding = false;
        ++g_disk->commits;
    } else if (n == 24 && at >= 32) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Frames start at offset 32, behind the log's own header. Only zero or nonzero matters, so
        // the byte order of the word plays no part.
        g_commitEnding = (b[4] | b[5] | b[6] | b[7]) != 0;
    }
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    // Only a request that may grow the shared memory file fails, as growing needs disk space;
    // mapping what exists still works.
    if (g_disk && g_disk->full && extend) return SQLITE_IOERR_SHMSIZE;
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int drop) { return Real(f)->pMethods->xShmUnmap(Real(f), drop); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), at, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The room behind File is there because the constructor adds the real file's size to szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->wal = (flags & SQLITE_OPEN_WAL) != 0;
    std::memset(file->real, 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // SQLite calls a file's methods, xClose included, only when pMethods is set, so a failed open
    // leaves it null.
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &g_methods : nullptr;
    // The version tells SQLite which methods it may call, so it must not promise shared memory or
    // fetch calls the real file lacks.
    if (file->base.pMethods) g_methods.iVersion = file->real->pMethods->iVersion;
    return rc;
}
}   // namespace

FaultyDisk::FaultyDisk() {
    g_real = sqlite3_vfs_find(nullptr);
    // A copy keeps everything but opening, such as deleting files or reading the time, on the real
    // implementation.
    g_vfs = *g_real;
    g_vfs.zName = "faulty-disk";
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.pNext = nullptr;
    g_methods = {3,        Close,         Read,        Write,      Truncate,        Sync,   FileSize, Lock,
                 Unlock,   CheckReserved, FileControl, SectorSize, Characteristics, ShmMap, ShmLock,  ShmBarrier,
                 ShmUnmap, Fetch,         Unfetch};
    // The 1 makes it the default, so a plain open with no file system named goes through it.
    sqlite3_vfs_register(&g_vfs, 1);
    g_disk = this;
    // An earlier disk may have gone between a header and its page, and the stale flag would count
    // a commit too many.
    g_commitEnding = false;
}

FaultyDisk::~FaultyDisk() {
    // A file still open after this forwards its calls without faults.
    g_disk = nullptr;
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
}

std::string AsUnprivileged(const std::string& dir, const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    std::error_code ec;
    // Changing owners needs root, so it is done before the child gives up its rights.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
        if (chown(entry.path().c_str(), kNobody, kNobody) != 0) return "cannot hand over " + entry.path().string();
    if (chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot hand over " + dir;
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    // Text still buffered at the fork would otherwise be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group goes first, since a process that has given up root can no longer change it.
        // The body runs in the child, so changes it makes to variables are lost and only its
        // message comes back.
        std::string failure = setgid(kNobody) == 0 && setuid(kNobody) == 0 ? body() : "cannot become nobody";
        if (write(fds[1], failure.data(), failure.size()) < 0) failure.clear();
        // Leaves without running exit handlers or the rest of the test run in the child.
        _exit(0);
    }
    // While the parent holds a write end, read would never report the end. Reading comes before
    // waitpid, so a message longer than the pipe holds cannot block the child for good.
    close(fds[1]);
    std::string failure;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) failure.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the unprivileged child died: " + std::to_string(status);
    return failure;
}

}   // namespace testing_support
