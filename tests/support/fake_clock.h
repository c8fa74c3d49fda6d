#pragma once
// A clock the test sets and advances by hand.
#include "platform/clock.h"

#include <cmath>

class FakeClock final : public Clock {
public:
    explicit FakeClock(double seconds = 9 * 3600) : seconds_(seconds) {}
    double secondsSinceMidnight() const override { return seconds_; }
    void set(double seconds) { seconds_ = seconds; }
    void advance(double seconds) { seconds_ = std::fmod(seconds_ + seconds, 86400.0); }

private:
    double seconds_;
};
