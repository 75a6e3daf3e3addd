#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(PreferenceStore, ValuesSurviveReopeningAndEraseAllEmptiesIt) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetInt("playerLevel", 1), 1);
        s.SetInt("playerLevel", 14);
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
    EXPECT_FALSE(s.HasKey("playerLevel"));
    std::filesystem::remove_all(dir);
}

TEST(PreferenceStore, ADamagedFileIsSetAsideReportedAndTheStoreWorksAgain) {
    const auto dir = testing_support::FreshTempDir();
    const auto file = dir / "prefs.sqlite3";
    {
        std::ofstream junk(file, std::ios::binary);
        junk << std::string(8192, '\x5a');
    }
    std::vector<std::string> warnings;
    const int cb = Log::AddCallback([&](const std::string& m, const std::string&, LogLevel l) {
        if (l == LogLevel::Warning) warnings.push_back(m);
    });
    {
        PreferenceStore s(file);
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
    EXPECT_EQ(PreferenceStore(file).GetInt("coin"), 40);
    std::filesystem::remove_all(dir);
}
