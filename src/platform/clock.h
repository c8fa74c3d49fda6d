#pragma once
// The time of day as the sampler reads it; tests drive the schedule with a clock of their own.
#include <QDate>
#include <optional>

namespace vantrel {

inline constexpr int kDaySeconds = 86400;

// The time of day, 0..86399, that a count of seconds from some midnight falls on, before or after it.
constexpr int wrapToDay(long long seconds)
{
    return static_cast<int>(((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds);
}

// The local date and the time of day read at one instant, so a midnight cannot fall between them.
struct LocalTime {
    QDate date;
    double seconds = 0;  // since midnight, with their fraction, 0 <= s < 86400
    // How far local time was ahead of UTC then, in seconds (3600 for CET, -18000 for EST); none where
    // the clock does not know. An hour that repeats at a clock change is told apart by it.
    std::optional<int> utcOffset = std::nullopt;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime localTime() const = 0;
    // Seconds since midnight with their fraction, 0 <= s < 86400.
    double secondsSinceMidnight() const { return localTime().seconds; }
    // The time of day to the whole second, 0..86399.
    int secondsOfDay() const { return static_cast<int>(secondsSinceMidnight()) % 86400; }
};

class SystemClock final : public Clock {
public:
    LocalTime localTime() const override;
};

}  // namespace vantrel
