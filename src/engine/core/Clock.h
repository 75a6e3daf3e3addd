#pragma once
// The local wall clock. Game code reads it here only, so tests (and seeded
// fast runs) can put a clock of their own in its place.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    static std::int64_t NowMillis();   // milliseconds since the epoch, in local time
    static DateTime Now();             // local date and time
    static DateTime FromMillis(std::int64_t localMillis);
    // Replaces the clock; nullptr restores the system clock.
    static void SetSource(std::function<std::int64_t()> localMillis);
};

// A clock for tests: starts at a given local time and moves only when told.
class TestClock {
public:
    explicit TestClock(std::int64_t startMillis = 1714554307000);   // 2024-05-01 09:05:07 as local time
    ~TestClock();
    void Advance(std::int64_t ms) { now_ += ms; }
    void Set(std::int64_t ms) { now_ = ms; }
    std::int64_t now() const { return now_; }

private:
    std::int64_t now_;
};

}   // namespace engine
