#include "graph/point_stamps.h"

#include "datalog/sample_tick.h"
#include "platform/clock.h"

namespace vantrel {

namespace {

// The schedule restarts from the clock when a sample is this far off; smaller wobbles are its own.
constexpr qint64 kScheduleSlackSeconds = 4;
// Before a stretch has shown its pace, a step longer than twice the longest period offered is a gap.
constexpr qint64 kLongestPeriodSeconds = 60;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

qint64 localStampSeconds(QDate date, int secondsOfDay)
{
    if (!date.isValid())
        return kNoStamp;
    return date.toJulianDay() * kDaySeconds + secondsOfDay;
}

qint64 localStampSeconds(const LoggedSample &sample)
{
    return localStampSeconds(sample.stamp.date, recordSecondsOfDay(sample.record));
}

QDate dateOfStamp(qint64 localSeconds)
{
    return QDate::fromJulianDay(floorDiv(localSeconds, kDaySeconds));
}

int timeOfDayOfStamp(qint64 localSeconds)
{
    return static_cast<int>(localSeconds - floorDiv(localSeconds, kDaySeconds) * kDaySeconds);
}

void PointStamps::stamp(int index, qint64 localSeconds)
{
    if (index < count())
        return;
    while (count() < index)
        push(kNoStamp);
    push(localSeconds);
}

void PointStamps::clear()
{
    stamps_.clear();
    starts_.clear();
    closestSpacing_ = 0;
}

qint64 PointStamps::at(int index) const
{
    if (index < 0 || index >= count())
        return kNoStamp;
    return stamps_[static_cast<std::size_t>(index)];
}

int PointStamps::stretchEnd(std::size_t n) const
{
    return n + 1 < starts_.size() ? starts_[n + 1] - 1 : count() - 1;
}

void PointStamps::push(qint64 localSeconds)
{
    bool starts = stamps_.empty();
    if (!starts) {
        const qint64 before = stamps_.back();
        if (before == kNoStamp || localSeconds == kNoStamp) {
            starts = (before == kNoStamp) != (localSeconds == kNoStamp);
        } else {
            const qint64 step = localSeconds - before;
            const qint64 pace = closestSpacing_ > 0 ? closestSpacing_ : kLongestPeriodSeconds;
            starts = step <= 0 || step > 2 * pace + kScheduleSlackSeconds;
            if (!starts && (closestSpacing_ == 0 || step < closestSpacing_))
                closestSpacing_ = step;
        }
    }
    if (starts)
        starts_.push_back(count());
    stamps_.push_back(localSeconds);
}

}  // namespace vantrel
