#pragma once
// A clock the test sets and advances by hand; its date turns over at midnight, either way.
#include "platform/clock.h"

#include <cmath>

namespace vantrel {

class FakeClock final : public Clock {
public:
    explicit FakeClock(double seconds = 9 * 3600, QDate date = QDate(2026, 12, 18)) : seconds_(seconds), date_(date) {}
    // It knows no UTC offset, as a clock of a test that is about no clock change.
    LocalTime localTime() const override { return {date_, seconds_, std::nullopt}; }
    void set(double seconds) { seconds_ = seconds; }
    void setDate(QDate date) { date_ = date; }
    void advance(double seconds)
    {
        const double t = seconds_ + seconds;
        const double days = std::floor(t / 86400.0);
        date_ = date_.addDays(static_cast<qint64>(days));
        seconds_ = t - days * 86400.0;
    }
    QDate date() const { return date_; }

private:
    double seconds_;
    QDate date_;
};

}  // namespace vantrel
