/*
 * Gives the wall clock as milliseconds already shifted to local time, from a replaceable source or
 * else from the system. The source is one function-local static, so SetSource takes effect at the
 * next reading. TestClock installs itself there and restores the system clock when destroyed.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
std::function<std::int64_t()>& Source() {
    static std::function<std::int64_t()> source;
    return source;
}

std::int64_t SystemLocalMillis() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = std::time_t(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_gmtoff is in seconds east of UTC: two hours ahead adds 7200 * 1000 ms.
    return ms + std::int64_t(local.tm_gmtoff) * 1000;
}
}   // namespace

std::int64_t Clock::NowMillis() { return Source() ? Source()() : SystemLocalMillis(); }

DateTime Clock::Now() { return FromMillis(NowMillis()); }

DateTime Clock::FromMillis(std::int64_t ms) {
    std::int64_t secs = ms / 1000;
    int millis = int(ms % 1000);
    // Division truncates toward zero: -1 gives 0 s and -1 ms, corrected here to -1 s and 999 ms.
    if (millis < 0) {
        millis += 1000;
        --secs;
    }
    const std::time_t t = std::time_t(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);   // the value is already local time
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis};
}

void Clock::SetSource(std::function<std::int64_t()> s) { Source() = std::move(s); }

TestClock::TestClock(std::int64_t start) : now_(start) {
    Clock::SetSource([this] { return now_; });
}

TestClock::~TestClock() { Clock::SetSource(nullptr); }

}   // namespace engine
