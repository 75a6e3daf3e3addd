/*
 * Checks what SaveManager reads from the shared PreferenceStore when it starts, what its save
 * methods write back, and that the two agree after a restart or a killed process. A restart is
 * played by reopening the store from its file and adding a new manager to the same world, after
 * which SaveManager::Instance points to the newest one. Tests that need fork() kill a child
 * process during or right after saving and let the parent read the file it left. The last two
 * tests cover the text form of the unlocked car list and the clearing of Instance.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>

#include "data/CarLevelItem.h"
#include "data/CarUnlockItem.h"
#include "data/SaveManager.h"
#include "engine/core/PreferenceStore.h"
#include "support/FaultyDisk.h"
#include "support/TestWorld.h"

namespace {

using engine::PreferenceStore;

struct SaveManagerTest : ::testing::Test {
    testing_support::TestWorld tw;

    // A new run: the store is reopened from its file and a new manager reads it.
    SaveManager& Start() {
        // The store is reopened before the component is added, because the manager has its fields
        // filled from the store by the time AddComponent returns.
        PreferenceStore::OpenShared(tw.dataDir);
        return *tw.world.CreateNode("SaveManager")->AddComponent<SaveManager>();
    }
};

TEST_F(SaveManagerTest, FirstStartTakesDefaultsAndLoginTimeIsWrittenOnce) {
    SaveManager& first = Start();
    EXPECT_EQ(SaveManager::Instance, &first);
    EXPECT_EQ(first.playerSkin, 1);
    EXPECT_EQ(first.playerLevel, 1);
    EXPECT_EQ(first.playerCarID, 1);
    EXPECT_EQ(first.coinCount, 0);
    EXPECT_EQ(first.killCount, 0);
    EXPECT_EQ(first.scenesIndex, 0);
    EXPECT_FALSE(first.disableShake);
    EXPECT_EQ(first.playerName, "");
    EXPECT_EQ(first.playerUnlockCar, "");
    EXPECT_EQ(first.uid, "");
    ASSERT_FALSE(first.loginTime.empty());
    EXPECT_NE(first.loginTime.find("09:05:07"), std::string::npos) << first.loginTime;
    EXPECT_EQ(PreferenceStore::Shared().GetString("loginTime"), first.loginTime);

    const std::string firstLogin = first.loginTime;
    // The clock counts milliseconds, so this is 259,200,000 ms or three whole days. The time of
    // day is 09:05:07 again, which is why the whole text is compared below and not just the time.
    tw.clock.Advance(3LL * 24 * 3600 * 1000);
    SaveManager& second = Start();
    EXPECT_EQ(SaveManager::Instance, &second);
    EXPECT_EQ(second.loginTime, firstLogin);
    EXPECT_EQ(PreferenceStore::Shared().GetString("loginTime"), firstLogin);
}

TEST_F(SaveManagerTest, StoredValuesAreReadWithTheirRules) {
    // Each row stores one integer under a key, starts a manager and reads back the field that the
    // key feeds.
    struct Case {
        const char* key;
        int stored;
        std::function<int(const SaveManager&)> field;
        int expected;
    };
    auto scenes = [](const SaveManager& s) { return s.scenesIndex; };
    auto shake = [](const SaveManager& s) { return int(s.disableShake); };
    // The last accepted scene index is 14; 15, 200 and -1 fall back to 0. For the shake setting 1
    // means disabled, while 2 reads as not disabled, just like 0.
    const Case cases[] = {
        {"scenesIndex", 14, scenes, 14}, {"scenesIndex", 15, scenes, 0}, {"scenesIndex", 200, scenes, 0},
        {"scenesIndex", -1, scenes, 0},  {"disableShake", 1, shake, 1},  {"disableShake", 2, shake, 0},
        {"disableShake", 0, shake, 0},
    };
    for (const auto& c : cases) {
        PreferenceStore::Shared().SetInt(c.key, c.stored);
        EXPECT_EQ(c.field(Start()), c.expected) << c.key << " stored as " << c.stored;
    }
}

TEST_F(SaveManagerTest, KillCountIsAddedToTheStoredTotal) {
    PreferenceStore::Shared().SetInt("killCount", 10);
    SaveManager& save = Start();
    // The argument is an amount to add, unlike SaveCoinCount, which replaces the balance: 10 + 3 +
    // 3 = 16.
    save.SaveKillCount(3);
    save.SaveKillCount(3);
    EXPECT_EQ(save.killCount, 16);
    EXPECT_EQ(PreferenceStore::Shared().GetInt("killCount"), 16);
    // At the top of the range the total stays there instead of wrapping to the bottom.
    save.SaveKillCount(2147483647 - 17);
    // The total is now 16 + 2147483630 = 2147483646, one below the largest int. Adding 3 would
    // pass the top by two, so it is held at 2147483647.
    save.SaveKillCount(3);
    EXPECT_EQ(save.killCount, 2147483647);
    EXPECT_EQ(PreferenceStore::Shared().GetInt("killCount"), 2147483647);
}

TEST_F(SaveManagerTest, CreditsAddToTheStoredBalanceAndStopAtTheLargestOne) {
    SaveManager& save = Start();
    save.SaveCoinCount(40);
    save.CreditCoins(95);
    EXPECT_EQ(PreferenceStore::Shared().GetInt("coinCount"), 135);
    // The balance is 10 below the largest int, so a credit of 245 would overshoot it by 235.
    save.SaveCoinCount(std::numeric_limits<int>::max() - 10);
    save.CreditCoins(245);   // a balance that wrapped would turn negative and lock every car
    EXPECT_EQ(save.coinCount, std::numeric_limits<int>::max());
    EXPECT_EQ(PreferenceStore::Shared().GetInt("coinCount"), std::numeric_limits<int>::max());
}

TEST_F(SaveManagerTest, APurchaseStoresTheBalanceAndTheUnlockedListTogether) {
    CarUnlockItem::LoadJson();
    CarLevelItem::LoadJson();
    SaveManager& save = Start();
    save.SaveCoinCount(2500);
    save.BuyCar(5, 1000);
    save.BuyCar(8, 1500);
    // The prices use up the balance exactly, 2500 - 1000 - 1500 = 0. The default of -1 tells a
    // stored zero from a missing key.
    EXPECT_EQ(PreferenceStore::Shared().GetInt("coinCount", -1), 0);
    EXPECT_EQ(PreferenceStore::Shared().GetString("playerUnlockCar"), ",5,8");
    EXPECT_TRUE(save.MayUseCar(8));
    EXPECT_FALSE(save.MayUseCar(4));   // a coin car not bought
}

TEST_F(SaveManagerTest, EverySaveSurvivesARestartAndMemoryOnlyFieldsDoNot) {
    SaveManager& save = Start();
    save.SavePlayerSkin(4);
    save.SavePlayerLevel(12);
    save.SavePlayerName("Ana Clara");
    save.SaveShake(true);
    save.SaveScenesIndex(7);
    save.SaveCoinCount(2500);
    save.SaveCoinCount(0);   // a zero balance is a value, not an absent key
    save.SavePlayerCarID(9);
    save.SavePlayerUnlockCar(",5");
    save.SaveUid("u-1");
    // These two fields are set directly, with no save method, so the next manager has them back at
    // their defaults.
    save.coinChangeValue = 300;
    save.debugProxyAddress = "10.0.0.2:8888";

    SaveManager& again = Start();
    EXPECT_EQ(again.playerSkin, 4);
    EXPECT_EQ(again.playerLevel, 12);
    EXPECT_EQ(again.playerName, "Ana Clara");
    EXPECT_TRUE(again.disableShake);
    EXPECT_EQ(again.scenesIndex, 7);
    EXPECT_EQ(again.coinCount, 0);
    EXPECT_TRUE(PreferenceStore::Shared().HasKey("coinCount"));
    EXPECT_EQ(again.playerCarID, 9);
    EXPECT_EQ(again.playerUnlockCar, ",5");
    EXPECT_EQ(again.uid, "u-1");
    EXPECT_EQ(again.coinChangeValue, 0);
    EXPECT_EQ(again.debugProxyAddress, "");
    EXPECT_EQ(PreferenceStore::Shared().GetInt("disableShake"), 1);
    // The stored keys differ from the field names: the level is kept under "playerCarLevel" and
    // the skin under "palyerCarSkin". The spelling is part of the saved data; a changed key would
    // no longer find values already on disk.
    EXPECT_EQ(PreferenceStore::Shared().GetInt("playerCarLevel"), 12);
    EXPECT_EQ(PreferenceStore::Shared().GetInt("palyerCarSkin"), 4);
}

#if GTEST_HAS_DEATH_TEST   // needs fork(): not in the browser build
// The process dies the moment after the saves, with no chance to close the
// store: a later start still finds every value.
TEST_F(SaveManagerTest, SavesSurviveTheProcessBeingKilledRightAfterThem) {
    // A forked child in this test's data directory; no connection is open to be shared with it.
    GTEST_FLAG_SET(death_test_style, "fast");
    // An SQLite connection must not be carried across a fork, so the parent closes its own here
    // and opens a new one only after the child has died.
    PreferenceStore::CloseShared();
    EXPECT_EXIT(
        {
            SaveManager& save = Start();
            save.SavePlayerLevel(9);
            save.SaveCoinCount(1200);
            save.SavePlayerUnlockCar(",5");
            save.SaveKillCount(4);
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    SaveManager& after = Start();
    EXPECT_EQ(after.playerLevel, 9);
    EXPECT_EQ(after.coinCount, 1200);
    EXPECT_EQ(after.playerUnlockCar, ",5");
    EXPECT_EQ(after.killCount, 4);
}

// The process dies writing each commit of a purchase in turn: the next start
// finds the price paid and the car listed together, or neither.
TEST_F(SaveManagerTest, APurchaseIsStoredWhollyOrNotAtAllWhenTheProcessDiesWritingIt) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // Dying at commit 1 interrupts the purchase itself. With 2 the purchase has already gone out
    // whole as the first commit, and if no second one comes, the raise below ends the child.
    for (int commit : {1, 2}) {
        testing_support::FaultyDisk disk;   // the store must open through it
        // This runs in the parent before the death point is set, so the 1500 coins are on disk in
        // both rounds.
        Start().SaveCoinCount(1500);
        EXPECT_EXIT(
            {
                disk.DieAtCommit(commit);
                SaveManager::Instance->BuyCar(5, 1000);
                std::raise(SIGKILL);
            },
            testing::KilledBySignal(SIGKILL), "");
        // The child changed the file behind this process's open store. Closing it makes the next
        // start read what the child left.
        PreferenceStore::CloseShared();
        SaveManager& after = Start();
        // Both sides are yes-or-no values: the balance is 500 exactly when car 5 is listed, so
        // paying without getting the car fails, and so does the reverse.
        EXPECT_EQ(after.coinCount == 500, SaveManager::IsUnlockedCar(after.playerUnlockCar, 5)) << "commit " << commit;
        EXPECT_EQ(after.coinCount, commit == 1 ? 1500 : 500) << "commit " << commit;
        // Both rounds share one data directory. Without this the second round would begin with car
        // 5 already listed.
        PreferenceStore::Shared().DeleteAll();
    }
}
#endif

TEST(SaveManagerUnlockList, FirstAdditionLeadsWithACommaAndReadersSkipEmptyEntries) {
    const std::string once = SaveManager::AddUnlockedCar("", 5);
    EXPECT_EQ(once, ",5");
    const std::string twice = SaveManager::AddUnlockedCar(once, 9);
    EXPECT_EQ(twice, ",5,9");
    // Readers must accept a list with a leading comma, without one, and with empty entries in the
    // middle or at the end.
    for (const std::string& list : {twice, std::string("5,9"), std::string("5,,9,")}) {
        EXPECT_TRUE(SaveManager::IsUnlockedCar(list, 5)) << list;
        EXPECT_TRUE(SaveManager::IsUnlockedCar(list, 9)) << list;
        // Entries are compared as whole numbers: 5 and 9 next to each other do not make 59.
        EXPECT_FALSE(SaveManager::IsUnlockedCar(list, 59)) << list;
        EXPECT_FALSE(SaveManager::IsUnlockedCar(list, 1)) << list;
    }
    // An empty list has no entries; reading its empty text as the number 0 would unlock car 0.
    EXPECT_FALSE(SaveManager::IsUnlockedCar("", 0));
}

TEST(SaveManagerInstance, ClearedWhenItsNodeOrWorldIsDestroyed) {
    {
        testing_support::TestWorld ended;
        ended.world.CreateNode("SaveManager")->AddComponent<SaveManager>();
    }
    EXPECT_EQ(SaveManager::Instance, nullptr) << "a later test must not reach a destroyed manager";
    testing_support::TestWorld tw;
    engine::Node* node = tw.world.CreateNode("SaveManager");
    node->AddComponent<SaveManager>();
    ASSERT_NE(SaveManager::Instance, nullptr);
    tw.world.Destroy(node);
    // Destroy takes effect at the end of a frame, so one has to run before the pointer is cleared.
    tw.Frames(1);
    EXPECT_EQ(SaveManager::Instance, nullptr);
}

}   // namespace
