/*
 * Converts a date and time of day to one count of local seconds and back, and keeps a stamp per
 * chart point as runs of evenly spaced values. stamp() passes new points to push(), which grows
 * the runs and the stretch starts side by side; at() and firstAtOrAfter() work a stamp out from
 * its run instead of reading it from a list.
 */
#include "graph/point_stamps.h"

#include "datalog/sample_tick.h"
#include "platform/clock.h"

#include <algorithm>

namespace vantrel {

namespace {

// The schedule restarts from the clock when a sample is this far off; smaller wobbles are its own.
constexpr qint64 kScheduleSlackSeconds = 4;
// Before a stretch has shown its pace, a step longer than twice the longest period offered is a gap.
constexpr qint64 kLongestPeriodSeconds = 60;

// Rounds down, where C++ division cuts towards zero. For -1 second, -1 / 86400 gives 0 but this
// gives -1, so the time of day comes out as 86399 instead of -1.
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

// With 3 points held, stamping index 5 first pushes kNoStamp for points 3 and 4, so an index
// always equals the position in push order.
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
    runs_.clear();
    starts_.clear();
    count_ = 0;
    newest_ = kNoStamp;
    closestSpacing_ = 0;
}

// Needs an index in 0..count()-1. The first run begins at index 0, so upper_bound never returns
// begin() and stepping back one is valid.
const PointStamps::Run &PointStamps::runOf(int index) const
{
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), index, [](int i, const Run &run) { return i < run.index; });
    return *(after - 1);
}

qint64 PointStamps::at(int index) const
{
    if (index < 0 || index >= count())
        return kNoStamp;
    const Run &run = runOf(index);
    if (run.first == kNoStamp)
        return kNoStamp;
    return run.first + qint64(index - run.index) * run.step;
}

int PointStamps::firstAtOrAfter(int first, int last, qint64 localSeconds) const
{
    int lo = first;
    // One past the last point, so that "none found" comes out as last + 1; at() is never asked for
    // that point.
    int hi = last + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (at(mid) < localSeconds)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int PointStamps::stretchEnd(std::size_t n) const
{
    return n + 1 < starts_.size() ? starts_[n + 1] - 1 : count() - 1;
}

void PointStamps::push(qint64 localSeconds)
{
    bool starts = count_ == 0;
    if (!starts) {
        const qint64 before = newest_;
        // Tested before any subtraction: kNoStamp is the lowest qint64, and a difference with it
        // could overflow.
        if (before == kNoStamp || localSeconds == kNoStamp) {
            starts = (before == kNoStamp) != (localSeconds == kNoStamp);
        } else {
            const qint64 step = localSeconds - before;
            const qint64 pace = closestSpacing_ > 0 ? closestSpacing_ : kLongestPeriodSeconds;
            // The limit is 124 s until a first step is accepted; after a 1 s step it is 6 s, so a
            // 7 s step then begins a new stretch.
            starts = step <= 0 || step > 2 * pace + kScheduleSlackSeconds;
            if (!starts && (closestSpacing_ == 0 || step < closestSpacing_))
                closestSpacing_ = step;
        }
    }
    if (starts)
        starts_.push_back(count_);

    bool continues = false;
    if (!runs_.empty()) {
        Run &run = runs_.back();
        if (run.first == kNoStamp || localSeconds == kNoStamp) {
            continues = run.first == localSeconds;
        } else if (count_ - run.index == 1) {
            // The second point of a run sets its step, if the step is one a clock could take.
            const qint64 step = localSeconds - run.first;
            // Run::step is an int, so a wider step opens a new run. Zero and negative steps are
            // accepted here: a run may cross a stretch start.
            continues = step >= std::numeric_limits<int>::min() && step <= std::numeric_limits<int>::max();
            if (continues)
                run.step = int(step);
        } else {
            // Stamps 100, 101, 102, 104 give a run from 100 with step 1 for three points, then a
            // new run at 104. newest_ must still hold the previous stamp here, hence its update at
            // the end.
            continues = localSeconds - newest_ == run.step;
        }
    }
    if (!continues)
        runs_.push_back({localSeconds, count_, 0});
    newest_ = localSeconds;
    ++count_;
}

}  // namespace vantrel
