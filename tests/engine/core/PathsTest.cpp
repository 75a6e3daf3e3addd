/*
 * Checks how the data directory is chosen from an explicit setting, the environment and the user's
 * account, and that a folder lock has one holder at a time. The environment is changed through a
 * scoped helper that restores it, and the explicit setting is cleared before and after use,
 * because both belong to the whole process and would reach later tests.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Paths.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Sets (or, with nullopt, removes) an environment variable for the scope.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(const char* n, const std::optional<std::string>& value) : name(n) {
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer getenv returned.
        if (const char* v = std::getenv(n)) old = v;
        // The final 1 lets setenv replace a value that is already there.
        if (value) setenv(n, value->c_str(), 1);
        else unsetenv(n);
    }
    ~ScopedEnv() {
        if (old) setenv(name.c_str(), old->c_str(), 1);
        else unsetenv(name.c_str());
    }
};
}   // namespace

TEST(DataDirectory, FollowsTheBaseDirectoryRulesAndIgnoresRelativeValues) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no accounts: its page names the data folder";
#endif
    // An empty path removes the explicit setting, which would otherwise win over the environment.
    SetDataDirectory({});
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // getpwuid may reuse its result on a later call, so the home folder is copied.
    const std::string accountHome = account->pw_dir;
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // A relative or empty XDG_DATA_HOME is passed over for HOME, and a relative or unset HOME for
    // the account's home folder.
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/splashderby"},
        {"x/data", "/h", "/h/.local/share/splashderby"},
        {"", "/h", "/h/.local/share/splashderby"},
        {std::nullopt, "/h", "/h/.local/share/splashderby"},
        {std::nullopt, "rel", accountHome + "/.local/share/splashderby"},
        {std::nullopt, std::nullopt, accountHome + "/.local/share/splashderby"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataDirectory().string(), c.expected)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
    SetDataDirectory("/given");
    EXPECT_EQ(DataDirectory().string(), "/given");
    SetDataDirectory({});
}

TEST(FolderLock, OneHolderAtATimeAndFreeAgainWhenItEnds) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no file locks: its page holds the browser's own lock";
#endif
    // The folder does not exist yet, so Acquire has to create it.
    const auto dir = testing_support::FreshTempDir() / "not-yet";
    std::string why;
    {
        FolderLock first;
        ASSERT_EQ(first.Acquire(dir, &why), FolderLock::Result::kHeld) << why;
        // The second lock is refused even inside one process. Plain fcntl record locks would let
        // it through, as they belong to the process.
        FolderLock second;
        EXPECT_EQ(second.Acquire(dir, &why), FolderLock::Result::kInUse);
    }
    FolderLock later;
    EXPECT_EQ(later.Acquire(dir, &why), FolderLock::Result::kHeld) << why;
    std::filesystem::remove_all(dir.parent_path());
}
