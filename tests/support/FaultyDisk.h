#pragma once
// SQLite's own file system with faults switched on by the test: a disk that is
// full, or a process that dies while it writes a chosen commit. Installed as the
// default for as long as the object lives, so the code under test is unchanged.
#include <functional>
#include <string>

namespace testing_support {

class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    bool full = false;     // every write fails as on a disk without space
    int dieAtCommit = 0;   // when > 0: SIGKILL while writing this commit, counted from when it was set
    int commits = 0;       // commits written to a write-ahead log since dieAtCommit was last set
    void DieAtCommit(int n) {
        dieAtCommit = n;
        commits = 0;
    }
};

// Runs `body` as a user without special rights, so file permissions hold even when
// the tests run as root (a forked child drops to "nobody" and owns `dir`). Returns
// "" or the body's failure message.
std::string AsUnprivileged(const std::string& dir, const std::function<std::string()>& body);

}   // namespace testing_support
