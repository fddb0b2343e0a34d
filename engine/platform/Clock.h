// The wall clock and local time, behind a seam that tests and the headless host set.
#pragma once

#include <cstdint>

namespace anvil {

/// The broken-down local time the game reads (hour for day and night, day of year for daily counters).
struct LocalTime {
    int year = 1970;
    int month = 1;      ///< 1 to 12
    int dayOfMonth = 1; ///< 1 to 31
    int dayOfYear = 0;  ///< 0 to 365, as the C library's tm_yday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// Source of wall-clock time in milliseconds since the epoch.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual std::int64_t nowMs() const = 0;
    [[nodiscard]] virtual LocalTime localTime() const = 0;
};

/// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    [[nodiscard]] std::int64_t nowMs() const override;
    [[nodiscard]] LocalTime localTime() const override;
};

/// A clock that moves only when told: tests and the headless host advance it with the frames.
/// Local time is the wall time shifted by a fixed offset, so it does not depend on the machine's zone.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 0, int utcOffsetSeconds = 0);

    [[nodiscard]] std::int64_t nowMs() const override { return nowMs_; }
    [[nodiscard]] LocalTime localTime() const override;

    void setNowMs(std::int64_t ms) { nowMs_ = ms; }
    void advanceMs(std::int64_t ms) { nowMs_ += ms; }
    void setUtcOffsetSeconds(int seconds) { utcOffsetSeconds_ = seconds; }
    /// Moves the clock to the same day at the given local hour and minute.
    void setLocalHour(int hour, int minute = 0);

private:
    std::int64_t nowMs_;
    int utcOffsetSeconds_;
};

/// Breaks a UTC time plus an offset into calendar fields (proleptic Gregorian, no time zone database).
LocalTime breakDownTime(std::int64_t ms, int utcOffsetSeconds);

} // namespace anvil
