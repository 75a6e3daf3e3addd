/*
 * Checks that PreferenceStore keeps integers and texts in an SQLite file and still serves them
 * when that file is damaged, holds bad rows, or cannot be written. Most tests make a fresh folder,
 * open a store in an inner scope, and open the file again to see what was really committed.
 * Trouble is observed through warnings sent to engine::Log, the persistent() and problem()
 * results, and files renamed with ".damaged-" in their names. The commit hook and exclusive mode
 * are static settings, so the test that uses them turns them off again.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "support/FaultyDisk.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(PreferenceStore, ValuesSurviveReopeningAndEraseAllEmptiesIt) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetInt("playerLevel", 1), 1);
        s.SetInt("playerLevel", 14);
        // The quote and the SQL text must come back unchanged, so values have to reach the
        // database as data and not as part of a statement.
        s.SetString("playerName", "Bo 'O; DROP TABLE prefs;--");
        s.SetInt("coin", -3);
    }
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetInt("playerLevel", 1), 14);
        EXPECT_EQ(s.GetString("playerName"), "Bo 'O; DROP TABLE prefs;--");
        EXPECT_EQ(s.GetInt("coin"), -3);
        EXPECT_EQ(s.GetInt("playerName", 7), 7);   // a text read as an integer gives the default
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("coin"));
    }
    PreferenceStore s(file);
    // The erase was checked in memory above; this new store shows that it reached the file as
    // well.
    EXPECT_FALSE(s.HasKey("playerLevel"));
    std::filesystem::remove_all(dir);
}

TEST(PreferenceStore, ADamagedFileIsSetAsideReportedAndTheStoreWorksAgain) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    {
        std::ofstream junk(file, std::ios::binary);
        // These bytes lack the header SQLite expects, so the file is refused as not being a
        // database.
        junk << std::string(8192, '\x5a');
    }
    std::vector<std::string> warnings;
    const int cb = Log::AddCallback([&](const std::string& m, const std::string&, LogLevel l) {
        if (l == LogLevel::Warning) warnings.push_back(m);
    });
    {
        PreferenceStore s(file);
        // The store must be backed by a new file at the same path, not just running from memory.
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.GetInt("coin", 0), 0);
        s.SetInt("coin", 40);
    }
    Log::RemoveCallback(cb);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("moved it to"), std::string::npos);
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        asides += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(asides, 1);
    // Reading through another store shows that the 40 went into the replacement file.
    EXPECT_EQ(PreferenceStore(file).GetInt("coin"), 40);
    std::filesystem::remove_all(dir);
}

namespace {
// Collects the warnings logged while it lives.
struct Warnings {
    std::vector<std::string> lines;
    // Declared after the list, so the list already exists when the callback is registered. The
    // callback holds this object's address, so the object must stay where it was made.
    int id;
    Warnings()
        : id(Log::AddCallback([this](const std::string& m, const std::string&, LogLevel l) {
              if (l == LogLevel::Warning) lines.push_back(m);
          })) {}
    ~Warnings() { Log::RemoveCallback(id); }
    // Counts the lines that contain the text, not how often it occurs within a line.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

// Goes to SQLite directly, bypassing the store, to put rows in a file that the store's own setters
// would not write. The function returns void because ASSERT_EQ needs that; a failed open ends just
// this helper, not the calling test.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Counts the files in the folder that have been set aside as damaged.
int Asides(const std::filesystem::path& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().find(".damaged-") != std::string::npos;
    return n;
}
}   // namespace

// Rows written by hand or by an older build: each bad one is skipped with a
// warning naming its key, the good ones are read, and the file stays in place.
TEST(PreferenceStore, BadRowsReadAsDefaultsWithAWarningNamingTheKey) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    // SQLite allows NULL in a TEXT primary key unless the column says NOT NULL, and an INTEGER
    // column can still hold text or fractions, so such rows can really exist. Kind 0 takes its
    // value from ivalue and kind 1 from svalue. 4294967301 is 2^32 + 5 and would turn into 5 if
    // cut to 32 bits; -2147483649 is one below the smallest int. The rows 'top' and 'bottom' hold
    // the two limits themselves, which must be accepted.
    RawExec(file,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT);"
            "INSERT INTO prefs VALUES (NULL, 0, 1, NULL), (NULL, 1, NULL, 'x'),"
            "('killCount', 0, 4294967301, NULL), ('coinCount', 0, 3.7e15, NULL), ('low', 0, -2147483649, NULL),"
            "('playerCarLevel', 0, 'abc', NULL), ('half', 0, 2.5, NULL), ('none', 0, NULL, NULL),"
            "('playerName', 1, NULL, x'07'), ('uid', 1, NULL, NULL), ('odd', 9, 1, 'x'),"
            "('top', 0, 2147483647, NULL), ('bottom', 0, -2147483648, NULL), ('name', 1, NULL, 'Bo');");
    // Created before the store, because the bad rows are reported while it opens.
    Warnings w;
    PreferenceStore s(file);
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(s.GetInt("top"), 2147483647);
    EXPECT_EQ(s.GetInt("bottom"), -2147483648);
    EXPECT_EQ(s.GetString("name"), "Bo");
    for (const char* key : {"killCount", "coinCount", "low", "playerCarLevel", "half", "none", "odd"}) {
        // No row holds 77, so getting it back proves that the default was used.
        EXPECT_EQ(s.GetInt(key, 77), 77) << key;
        EXPECT_EQ(w.Count(std::string("'") + key + "'"), 1) << key;
    }
    for (const char* key : {"playerName", "uid"}) {
        EXPECT_EQ(s.GetString(key, "d"), "d") << key;
        EXPECT_EQ(w.Count(std::string("'") + key + "'"), 1) << key;
    }
    EXPECT_EQ(w.Count("4294967301"), 1);
    // Rows without a key cannot be named, so the two of them share one warning that gives their
    // number.
    EXPECT_EQ(w.Count("skipped 2 saved rows without a key"), 1);
    EXPECT_EQ(Asides(dir), 0);
    s.SetInt("killCount", 3);   // a bad value is replaced by the next save
    // The new value is already committed while the first store is still open, since a write
    // outside a group is stored at once.
    EXPECT_EQ(PreferenceStore(file).GetInt("killCount"), 3);
    std::filesystem::remove_all(dir);
}

TEST(PreferenceStore, ANewStoreRefusesARowWithoutAKey) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    { PreferenceStore s(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A table made by the store itself does not accept a NULL key, unlike the handwritten one in
    // the test above.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES (NULL, 0, 1, NULL);", nullptr, nullptr, nullptr),
              SQLITE_CONSTRAINT);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}

// A second reader sees the committed file, as the next start after a crash would.
TEST(PreferenceStore, AGroupOfWritesCommitsAllAtOnceWhenTheOutermostGroupEnds) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    PreferenceStore s(file);
    s.SetInt("coinCount", 1000);
    {
        PreferenceStore::Group outer(s);
        s.SetInt("coinCount", 0);
        {
            PreferenceStore::Group inner(s);
            s.SetString("playerUnlockCar", ",5");
            // Deleting a key that does not exist must not upset the group around it.
            s.DeleteKey("gone");
        }
        EXPECT_EQ(s.GetInt("coinCount"), 0) << "the writer sees its own writes at once";
        // This store has its own connection, so it sees only committed data. The inner group has
        // ended by now, yet the balance is still 1000 and the car is absent, because the outer
        // group is open.
        PreferenceStore meanwhile(file);
        EXPECT_EQ(meanwhile.GetInt("coinCount"), 1000);
        EXPECT_FALSE(meanwhile.HasKey("playerUnlockCar"));
    }
    PreferenceStore after(file);
    EXPECT_EQ(after.GetInt("coinCount"), 0);
    EXPECT_EQ(after.GetString("playerUnlockCar"), ",5");
    std::filesystem::remove_all(dir);
}

// A full disk is trouble, not damage: the file stays, its values are read and
// kept, the player is told once, and saving resumes when space comes back.
TEST(PreferenceStore, AFullDiskKeepsTheFileAndItsValuesAndSavingResumesWithSpace) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    { PreferenceStore(file).SetInt("coinCount", 1500); }
    // Created before the stores that follow, since a store has to be opened through it for the
    // simulated full disk to take effect.
    testing_support::FaultyDisk disk;
    {
        disk.full = true;
        Warnings w;
        PreferenceStore s(file);
        // The store cannot save, but it has loaded the old balance and takes changes in memory.
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.GetInt("coinCount"), 1500);
        s.SetInt("coinCount", 1600);
        s.SetInt("killCount", 2);
        EXPECT_EQ(s.GetInt("coinCount"), 1600);
        // Opening and two writes all meet the full disk, yet the player is warned once and not at
        // each save.
        ASSERT_EQ(w.lines.size(), 1u);
        EXPECT_NE(w.lines[0].find("progress will not be saved until this is fixed"), std::string::npos) << w.lines[0];
        EXPECT_EQ(Asides(dir), 0);
    }
    disk.full = false;
    {
        PreferenceStore s(file);
        ASSERT_TRUE(s.persistent());
        // The 1600 existed in memory alone and went away with the earlier store, so the last
        // committed balance is back.
        EXPECT_EQ(s.GetInt("coinCount"), 1500);
        // The disk fills up during play: one warning, and the failed value goes out with the next write that can.
        Warnings w;
        disk.full = true;
        s.SetInt("coinCount", 1700);
        s.SetInt("killCount", 4);
        EXPECT_EQ(w.lines.size(), 1u);
        EXPECT_EQ(s.problem().empty(), false);
        disk.full = false;
        // This write carries the held-back 1700 and 4 with it, and once they are stored the
        // reported problem is cleared.
        s.SetInt("playerCarLevel", 3);
        EXPECT_TRUE(s.problem().empty());
        // Held back again, and space is back only as the game ends: closing takes it along.
        disk.full = true;
        s.SetInt("coinCount", 1800);
        disk.full = false;
    }
    PreferenceStore s(file);
    // No write followed the 1800 after space came back, so finding it here shows that the
    // destructor stored it.
    EXPECT_EQ(s.GetInt("coinCount"), 1800);
    EXPECT_EQ(s.GetInt("killCount"), 4);
    EXPECT_EQ(s.GetInt("playerCarLevel"), 3);
    std::filesystem::remove_all(dir);
}

// Real permissions, as a user they bind: a read-only folder and a read-only
// file keep the values and say so once;
// a damaged file that cannot be moved aside is not reported as moved.
TEST(PreferenceStore, ReadOnlyFolderOrFileKeepsTheValuesAndNeverClaimsAMove) {
    const auto dir = testing_support::FreshTempDir();
    // Root is not bound by permission bits, so the body runs as an ordinary user. It collects
    // failures in a string that is checked outside, and an empty one means success.
    const std::string failure = testing_support::AsUnprivileged(dir, [&]() -> std::string {
        const auto file = dir / "prefs.sqlite3";
        const auto damaged = dir / "other.sqlite3";
        { PreferenceStore(file).SetInt("coinCount", 900); }
        { std::ofstream(damaged, std::ios::binary) << std::string(4096, 'Z'); }
        using P = std::filesystem::perms;
        struct Case {
            const char* what;
            std::filesystem::path target;
            P perms;
        };
        // The folder keeps its execute bit so that files inside can still be opened, but nothing
        // can be created or renamed there. In the second case the folder is writable and just the
        // file is not.
        const Case cases[] = {{"read-only folder", dir, P::owner_read | P::owner_exec},
                              {"read-only file", file, P::owner_read}};
        std::string failed;
        for (const Case& c : cases) {
            std::filesystem::permissions(c.target, c.perms);
            Warnings w;
            {
                PreferenceStore s(file);
                if (s.persistent()) failed += std::string(c.what) + ": claims to save; ";
                if (s.GetInt("coinCount") != 900) failed += std::string(c.what) + ": lost the balance; ";
                // The change must be visible during play although it cannot be stored; the check
                // after the loop confirms that the file still says 900.
                s.SetInt("coinCount", 1);
                if (s.GetInt("coinCount") != 1) failed += std::string(c.what) + ": forgot a change in play; ";
            }
            if (w.lines.size() != 1 || w.Count("progress will not be saved until this is fixed") != 1)
                failed += std::string(c.what) + ": " + std::to_string(w.lines.size()) + " warnings; ";
            // Renaming a file needs write permission on its folder, not on the file, so the failed
            // move is tried in the read-only folder case alone.
            if (c.target == dir) {
                Warnings d;
                PreferenceStore s(damaged);
                if (d.Count("could not be moved aside") != 1 || d.Count("moved it to") != 0)
                    failed += "damaged file in a read-only folder: " + (d.lines.empty() ? "" : d.lines[0]) + "; ";
                if (!std::filesystem::exists(damaged)) failed += "the damaged file is gone; ";
            }
            // Put back after each case; otherwise the second would run in a read-only folder too,
            // and the final clean-up could not delete anything.
            std::filesystem::permissions(c.target, P::owner_all);
            if (Asides(dir) != 0) failed += std::string(c.what) + ": set a file aside; ";
        }
        if (PreferenceStore(file).GetInt("coinCount") != 900) failed += "the file changed; ";
        return failed;
    });
    EXPECT_EQ(failure, "");
    std::filesystem::remove_all(dir);
}

// The browser copies the file out after each commit: the hook must fire once a
// group, never inside one, and the exclusive mode it uses must still keep values.
TEST(PreferenceStore, TheCommitHookFiresOnceAGroupAndExclusiveFilesKeepTheirValues) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    int commits = 0;
    // The hook refers to a local counter, so it has to be removed before this test returns.
    PreferenceStore::SetCommitHook([&] { ++commits; });
    // Set before the store is opened, so that the file is opened in exclusive mode from the start.
    PreferenceStore::SetExclusive(true);
    {
        PreferenceStore s(file);
        s.SetInt("coin", 5);
        // Opening the store does not count as a commit here; the single write outside a group
        // does.
        EXPECT_EQ(commits, 1);
        {
            PreferenceStore::Group g(s);
            s.SetInt("coin", 6);
            s.SetInt("playerLevel", 2);
            EXPECT_EQ(commits, 1) << "nothing is whole before the group ends";
        }
        // Two writes in the group raise the count by one, from 1 to 2.
        EXPECT_EQ(commits, 2);
        // In exclusive mode SQLite keeps the index of its write-ahead log in its own memory, so
        // this shared-memory file is not created.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-shm"));
    }
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetInt("coin"), 6);
        EXPECT_EQ(s.GetInt("playerLevel"), 2);
        // Storage that refuses to keep the file: the game plays on from memory.
        s.StopSaving("the browser refused its storage");
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.problem(), "the browser refused its storage");
        // From here on values live in memory: the 9 is readable in this store, the hook count
        // stays at 2, and the file still holds 6.
        s.SetInt("coin", 9);
        EXPECT_EQ(s.GetInt("coin"), 9);
    }
    PreferenceStore::SetCommitHook(nullptr);
    PreferenceStore::SetExclusive(false);
    EXPECT_EQ(commits, 2);
    PreferenceStore s(file);
    EXPECT_EQ(s.GetInt("coin"), 6);
    std::filesystem::remove_all(dir);
}
