// System and manual clocks.
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace anvil {

// Gives wall time in milliseconds and breaks it into calendar fields in two ways. The system clock
// leaves the time zone to the C library, while the manual clock adds a fixed offset and does the
// calendar arithmetic in breakDownTime, so its results are the same on any machine.
std::int64_t SystemClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalTime SystemClock::localTime() const
{
    const std::time_t seconds = static_cast<std::time_t>(nowMs() / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // The C library counts years from 1900 and months from 0; tm_yday stays counted from 0, as
    // LocalTime expects.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_yday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

ManualClock::ManualClock(std::int64_t startMs, int utcOffsetSeconds)
    : nowMs_(startMs), utcOffsetSeconds_(utcOffsetSeconds)
{
}

LocalTime ManualClock::localTime() const { return breakDownTime(nowMs_, utcOffsetSeconds_); }

void ManualClock::setLocalHour(int hour, int minute)
{
    const std::int64_t dayMs = 86'400'000;
    const std::int64_t local = nowMs_ + std::int64_t{utcOffsetSeconds_} * 1000;
    // The double remainder rounds down for times before the epoch too: local -1 gives a remainder
    // of 86399999 and a day start of -86400000.
    std::int64_t dayStart = local - ((local % dayMs) + dayMs) % dayMs;
    // The day start is in local time, so the offset is taken off again. With now 0 and an offset
    // of 3600 s, hour 8 gives 25200000 ms, which is 07:00 UTC. Seconds and milliseconds become
    // zero.
    nowMs_ = dayStart + (std::int64_t{hour} * 3600 + std::int64_t{minute} * 60) * 1000 -
             std::int64_t{utcOffsetSeconds_} * 1000;
}

LocalTime breakDownTime(std::int64_t ms, int utcOffsetSeconds)
{
    // Division truncates toward zero, so a negative remainder takes one second more: -1 ms belongs
    // to second -1, not 0.
    const std::int64_t totalSeconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0) + utcOffsetSeconds;
    std::int64_t days = totalSeconds / 86400;
    std::int64_t secondsOfDay = totalSeconds % 86400;
    if (secondsOfDay < 0) {
        secondsOfDay += 86400;
        --days;
    }
    // Civil-from-days (Howard Hinnant's algorithm).
    const std::int64_t z = days + 719468;
    // Years here begin in March, which puts the leap day last. For day 0, z is 719468, era 4, doe
    // 135080, yoe 369, doy 306 and mp 10, giving day 1 of month 1; the year 1969 then moves on to
    // 1970 because January and February belong to the next calendar year.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t year = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2) ++year;

    static constexpr int cumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int dayOfYear = cumulative[month - 1] + static_cast<int>(day) - 1;
    // The table is for common years, so days after February move by one: 1 March is 59, or 60 in a
    // leap year.
    if (leap && month > 2) ++dayOfYear;

    LocalTime t;
    t.year = static_cast<int>(year);
    t.month = static_cast<int>(month);
    t.dayOfMonth = static_cast<int>(day);
    t.dayOfYear = dayOfYear;
    t.hour = static_cast<int>(secondsOfDay / 3600);
    t.minute = static_cast<int>(secondsOfDay / 60 % 60);
    t.second = static_cast<int>(secondsOfDay % 60);
    return t;
}

} // namespace anvil
