#pragma once
// The time of day as the sampler reads it; tests drive the schedule with a clock of their own.

inline constexpr int kDaySeconds = 86400;

// The time of day, 0..86399, that a count of seconds from some midnight falls on, before or after it.
constexpr int wrapToDay(long long seconds)
{
    return static_cast<int>(((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds);
}

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight with their fraction, 0 <= s < 86400.
    virtual double secondsSinceMidnight() const = 0;
    // The time of day to the whole second, 0..86399.
    int secondsOfDay() const { return static_cast<int>(secondsSinceMidnight()) % 86400; }
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() const override;
};
