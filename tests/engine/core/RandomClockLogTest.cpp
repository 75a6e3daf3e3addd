/*
 * Checks three services that keep process-wide state behind static functions: a seeded random
 * source, a clock that a scoped object can replace, and a logger that passes lines to registered
 * callbacks. Because that state outlives a test, the random tests seed before they draw, the
 * replaced clock ends with its block, and the log callback is removed by its id.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Random, RangeExcludesTheUpperBoundAndASeedRepeats) {
    Random::Seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[Random::Range(0, 4)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 3);
    // An empty range yields its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(99);
    // The integer is drawn before the float in both passes: a repeat needs the same order of calls
    // as well as the same seed.
    const int a = Random::Range(0, 1000000);
    const float f = Random::Range(-1.f, 1.f);
    Random::Seed(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Range(-1.f, 1.f), f);
}

TEST(Random, PointsInsideTheBallAreUniform) {
    Random::Seed(3);
    int inner = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0001f);
        // A uniform ball holds 0.5 * 0.5 * 0.5 = 0.125 of its points within half the radius.
        // Drawing the radius evenly would give 0.5.
        inner += glm::length(p) < 0.5f;
    }
    EXPECT_NEAR(double(inner) / n, 0.125, 0.01);   // volume share of the inner half radius
}

TEST(Clock, ATestClockReplacesTheWallClockWithMilliseconds) {
    {
        TestClock clock;   // 2024-05-01 09:05:07.000
        clock.Advance(42);
        const DateTime t = Clock::Now();
        EXPECT_EQ(t.year, 2024);
        EXPECT_EQ(t.month, 5);
        EXPECT_EQ(t.day, 1);
        EXPECT_EQ(t.hour, 9);
        EXPECT_EQ(t.minute, 5);
        EXPECT_EQ(t.second, 7);
        EXPECT_EQ(t.millisecond, 42);
    }
    EXPECT_GT(Clock::NowMillis(), 1714554307000);   // back on the system clock
}

TEST(Log, EveryLineReachesEachCallbackWithItsLevelAndAStack) {
    std::vector<std::pair<std::string, LogLevel>> got;
    std::string stack;
    // The lambda refers to locals, so it has to be removed before they go out of scope.
    const int id = Log::AddCallback([&](const std::string& m, const std::string& s, LogLevel l) {
        got.emplace_back(m, l);
        stack = s;
    });
    Log::SetEchoToStderr(false);
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    Log::Exception("d");
    Log::RemoveCallback(id);
    Log::Info("not seen");
    Log::SetEchoToStderr(true);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1], std::make_pair(std::string("b"), LogLevel::Warning));
    EXPECT_EQ(got[3].second, LogLevel::Exception);
    EXPECT_FALSE(stack.empty());
}
