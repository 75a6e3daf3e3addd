/*
 * Pins the contents of three static tables, car levels, car unlock rules and driver names, along
 * with the lookups over them. LoadJson fills a table's shared items list, and lookups search that
 * list by id, so tests load before they ask. As the lists outlive each test, those that empty a
 * table or change a record put it back afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/CarUnlockItem.h"
#include "engine/core/Clock.h"

namespace {

struct LevelCase {
    int id;
    const char* grade;   // nullptr: no such level
};

TEST(CarLevelItem, LookupByIdFindsOnlyTableLevels) {
    CarLevelItem::LoadJson();
    // Covers both ends of the range, 1 and 35, and the ids just outside it. The grades keep the
    // table's own spelling, with a space in some and none in others.
    const LevelCase cases[] = {{0, nullptr},        {1, "Copper 5"}, {16, "Platinum5"}, {21, "Diamond 5"},
                               {35, "Challenger1"}, {36, nullptr},   {-1, nullptr}};
    for (const auto& c : cases) {
        auto level = CarLevelItem::GetCarLevel(c.id);
        if (!c.grade) {
            EXPECT_EQ(level, nullptr) << c.id;
        } else {
            ASSERT_NE(level, nullptr) << c.id;
            EXPECT_EQ(level->grade, c.grade);
            EXPECT_EQ(level->id, c.id);
        }
    }
}

TEST(CarLevelItem, TableRisesByLevelAndMarksEachNewGrade) {
    CarLevelItem::LoadJson();
    const auto& items = *CarLevelItem::items;
    ASSERT_EQ(items.size(), 35u);
    // Five levels share an icon, and the first level of each new group is marked as an upgrade,
    // except the very first. For i = 5 that is level 6 with icon 2 and upgrade 1; for i = 34 it is
    // level 35 with icon 7 and a probability of 0.78.
    for (int i = 0; i < 35; ++i) {
        const auto& level = *items[size_t(i)];
        EXPECT_EQ(level.id, i + 1);
        EXPECT_EQ(level.icon, i / 5 + 1);
        EXPECT_NEAR(level.aiprobability, 0.1f + 0.02f * float(i), 1e-5f);
        EXPECT_EQ(level.upgrade, (i % 5 == 0 && i > 0) ? 1 : 0) << level.id;
    }
    EXPECT_EQ(items[0]->font, "233,117,37");
    EXPECT_EQ(items[0]->outline, "138,80,48");
    EXPECT_EQ(items[34]->font, "220,81,255");
    EXPECT_EQ(items[0]->LevelScore(), 30);
    EXPECT_EQ(items[34]->LevelScore(), 540);
}

TEST(CarUnlockItem, LookupByIdReturnsIndexOrNotFound) {
    CarUnlockItem::LoadJson();
    EXPECT_EQ(CarUnlockItem::GetCarUnlockItemIndex(1), 0);
    EXPECT_EQ(CarUnlockItem::GetCarUnlockItemIndex(21), 20);
    // A missing id gives the largest int and not -1, so a check for a negative index would miss
    // it.
    EXPECT_EQ(CarUnlockItem::GetCarUnlockItemIndex(24), 2147483647);
    EXPECT_EQ(CarUnlockItem::GetCarUnlockItem(24), nullptr);
    auto car = CarUnlockItem::GetCarUnlockItem(17);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->unlocktype, 2);
    // The condition is a level id here: 35 is "Challenger1" in the level table, which the
    // statement spells out.
    EXPECT_EQ(car->condition, 35);
    EXPECT_EQ(car->statement, "Reach Ranking Challenger 1 to Unlock");
    EXPECT_EQ(car->sort, 23);
    EXPECT_EQ(car->gold, 1);
    auto free = CarUnlockItem::GetCarUnlockItem(1);
    EXPECT_EQ(free->condition, 0);   // null in the table
    EXPECT_EQ(free->statement, "");
}

TEST(CarUnlockItem, GarageOrderFollowsSort) {
    CarUnlockItem::LoadJson();
    // The map orders the cars by their sort value. Two cars with the same value would overwrite
    // each other and shorten the list, so the comparison also proves that the values are unique.
    std::map<int, int> idBySort;
    for (const auto& car : *CarUnlockItem::items) idBySort[car->sort] = car->id;
    std::vector<int> order;
    for (auto& [sort, id] : idBySort) order.push_back(id);
    EXPECT_EQ(order,
              (std::vector<int>{1, 11, 12, 13, 2, 5, 9, 3, 6, 8, 7, 4, 10, 21, 14, 16, 20, 15, 19, 23, 18, 22, 17}));
    for (const auto& car : *CarUnlockItem::items) EXPECT_EQ(car->gold, car->id >= 14 ? 1 : 0) << car->id;
}

TEST(Tables, LookupsBeforeLoadingFindNothing) {
    auto levels = std::move(CarLevelItem::items);
    auto cars = std::move(CarUnlockItem::items);
    // Depending on its type, a moved-from holder need not be empty; the reset makes the tables
    // certainly unloaded.
    CarLevelItem::items.reset();
    CarUnlockItem::items.reset();
    EXPECT_EQ(CarLevelItem::GetCarLevel(1), nullptr);
    EXPECT_EQ(CarUnlockItem::GetCarUnlockItemIndex(1), CarUnlockItem::NotFoundIndex);
    EXPECT_EQ(CarUnlockItem::GetCarUnlockItem(1), nullptr);
    // Gives the loaded tables back to later tests. The checks above use EXPECT, which carries on
    // after a failure, so these lines are still reached.
    CarLevelItem::items = std::move(levels);
    CarUnlockItem::items = std::move(cars);
}

TEST(CarInfoItem, DriverTableHasTheCountsPerCallingCode) {
    CarInfoItem::LoadJson();
    const auto& items = *CarInfoItem::items;
    ASSERT_EQ(items.size(), 441u);
    std::map<int, int> perCode;
    std::map<std::string, int> perName;
    int previousCode = 0;
    for (const auto& driver : items) {
        EXPECT_GE(driver->Country, previousCode) << "grouped in ascending order";
        previousCode = driver->Country;
        ++perCode[driver->Country];
        ++perName[driver->Name];
        EXPECT_GE(driver->Name.size(), 2u);
        EXPECT_LE(driver->Name.size(), 16u);
        // Only printable ASCII passes, from the space up to the tilde. Where char is signed, bytes
        // of 0x80 and above are negative and fail the first comparison.
        for (char ch : driver->Name) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << driver->Name;
    }
    // The groups account for the whole table: 215 for code 1, 16 codes with 8 and 14 codes with 7
    // make 215 + 128 + 98 = 441.
    std::map<int, int> expected{{1, 215}};
    for (int code : {7, 30, 31, 32, 33, 34, 39, 41, 44, 49, 52, 54, 55, 56, 61, 81}) expected[code] = 8;
    for (int code : {82, 86, 98, 213, 225, 226, 233, 234, 351, 385, 387, 504, 506, 598}) expected[code] = 7;
    EXPECT_EQ(perCode, expected);
    // 441 drivers share 235 names, one of them used 21 times, so a name does not identify a
    // record.
    EXPECT_EQ(perName.size(), 235u);
    int mostUsed = 0;
    for (auto& [name, count] : perName) mostUsed = std::max(mostUsed, count);
    EXPECT_EQ(mostUsed, 21);
}

TEST(CarInfoItem, SecondLoadKeepsTheSameRecordsAndTheirKills) {
    CarInfoItem::LoadJson();
    auto first = (*CarInfoItem::items)[3];
    first->SetKilled(4);
    CarInfoItem::LoadJson();
    // Compares the record handles, not their contents: a reload that built new records would fail
    // here and lose the kills.
    EXPECT_EQ((*CarInfoItem::items)[3], first);
    EXPECT_EQ((*CarInfoItem::items)[3]->killed(), 4);
    // The record is shared by the whole process, so its count goes back to 0 for other tests.
    first->SetKilled(0);
}

TEST(CarInfoItem, EveryWriteOfKilledStampsTheTime) {
    engine::TestClock clock(1714554307000);
    CarInfoItem item;
    EXPECT_EQ(item.killed(), 0);
    EXPECT_FALSE(item.isPlayer);
    // The smallest possible time stands for a record whose kills were never written.
    EXPECT_EQ(item.lastUpdateKillTime, CarInfoItem::LocalTime::min());

    item.SetKilled(0);   // same value still counts as an update
    EXPECT_EQ(item.lastUpdateKillTime.time_since_epoch().count(), 1714554307000);
    clock.Advance(250);
    item.SetKilled(0);
    EXPECT_EQ(item.lastUpdateKillTime.time_since_epoch().count(), 1714554307250);
    // A single millisecond is enough to tell two updates apart: the stamp goes from ...250 to
    // ...251.
    clock.Advance(1);
    item.SetKilled(item.killed() + 1);
    EXPECT_EQ(item.killed(), 1);
    EXPECT_EQ(item.lastUpdateKillTime.time_since_epoch().count(), 1714554307251);
}

}   // namespace
