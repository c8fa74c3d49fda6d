#include "graph/time_ticks.h"

#include "datalog/sample_text.h"
#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = kDaySeconds;

// Round steps of the clock; every one up to a day divides the day, so ticks fall on the same times
// each day and one of them on midnight.
constexpr std::array<qint64, 27> kTickSteps{
    1,          2,           5,           10,           15,           30,
    kMinute,    2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
    kHour,      2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   kDay,
    2 * kDay,   5 * kDay,    10 * kDay,   20 * kDay,    50 * kDay,    100 * kDay,
    200 * kDay, 500 * kDay,  1000 * kDay};

// More stretches than this many times the labels in view (a clock set back at every sample) leaves
// round times without meaning: the ticks then stand on evenly spaced points, each with its own stamp.
constexpr int kStretchesPerLabel = 4;
// Two ticks closer than this share of the room for one label would overlap.
constexpr double kClosestShare = 0.5;

struct Candidate {
    double key;
    qint64 seconds;
    bool ownStamp;  // on a point, with its own stamp: a stretch's start, or the evenly spaced fallback
};

struct Visible {
    int first;
    int last;
};

qint64 ceilToMultiple(qint64 value, qint64 step)
{
    const qint64 r = value % step;
    if (r == 0)
        return value;
    return r > 0 ? value + (step - r) : value - r;
}

// 1, 2, 5, 10, 20, 50, ... points: at least `span` / `labels`.
double evenKeyStep(double span, int labels)
{
    const double wanted = std::max(1.0, span / labels);
    double step = 1;
    while (step < wanted) {
        for (const double f : {2.0, 2.5, 2.0}) {
            step *= f;
            if (step >= wanted)
                break;
        }
    }
    return step;
}

void roundTimes(const PointStamps &stamps, const Visible &v, qint64 step, std::vector<Candidate> &out)
{
    const qint64 last = stamps.at(v.last);
    int from = v.first;
    for (qint64 t = ceilToMultiple(stamps.at(v.first), step); t <= last; t += step) {
        const int i = stamps.firstAtOrAfter(from, v.last, t);
        const qint64 at = stamps.at(i);
        double key = i;
        if (at != t) {
            const qint64 before = stamps.at(i - 1);
            key = (i - 1) + double(t - before) / double(at - before);
        }
        out.push_back({key, t, false});
        from = i;
    }
}

std::vector<TimeTick> labelled(const std::vector<Candidate> &kept, qint64 step)
{
    std::vector<TimeTick> ticks;
    ticks.reserve(kept.size());
    QDate shownDate;
    for (const Candidate &c : kept) {
        const QDate date = dateOfStamp(c.seconds);
        const int secondsOfDay = timeOfDayOfStamp(c.seconds);
        QString label;
        const bool dateOnly = !c.ownStamp && step >= kDay;
        if (!dateOnly)
            label = tickClockText(secondsOfDay, step < kMinute || (c.ownStamp && secondsOfDay % kMinute != 0));
        if (dateOnly || date != shownDate) {
            if (!label.isEmpty())
                label += QLatin1Char('\n');
            label += tickDateText(date);
            shownDate = date;
        }
        ticks.push_back({c.key, label});
    }
    return ticks;
}

}  // namespace

QString tickClockText(int secondsOfDay, bool withSeconds)
{
    QString text = clockText(secondsOfDay);
    if (!withSeconds)
        text.remove(text.lastIndexOf(QLatin1Char(':')), 3);
    return text;
}

QString tickDateText(QDate date)
{
    return date.toString(Qt::ISODate);
}

qint64 timeTickStep(qint64 seconds, int labels)
{
    const double wanted = double(seconds) / std::max(labels, 1);
    for (const qint64 step : kTickSteps)
        if (double(step) >= wanted)
            return step;
    return kTickSteps.back();
}

std::vector<TimeTick> timeTicks(const PointStamps &stamps, double lo, double hi, int labels)
{
    labels = std::max(labels, 1);
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return {};
    const int first = int(std::max(0.0, std::ceil(lo)));
    const int last = int(std::min(double(stamps.count() - 1), std::floor(hi)));
    if (first > last)
        return {};

    const std::vector<int> &starts = stamps.stretchStarts();
    std::vector<Visible> stamped;
    std::vector<Candidate> candidates;
    std::size_t n = std::size_t(std::upper_bound(starts.begin(), starts.end(), first) - starts.begin()) - 1;
    qint64 loggedSeconds = 0;
    for (; n < starts.size() && starts[n] <= last; ++n) {
        if (stamps.at(starts[n]) == kNoStamp)
            continue;
        const Visible v{std::max(first, starts[n]), std::min(last, stamps.stretchEnd(n))};
        loggedSeconds += stamps.at(v.last) - stamps.at(v.first);
        stamped.push_back(v);
        if (stamped.size() > std::size_t(kStretchesPerLabel * labels))
            break;
    }
    if (stamped.empty())
        return {};

    const qint64 step = timeTickStep(loggedSeconds, labels);
    if (stamped.size() > std::size_t(kStretchesPerLabel * labels)) {
        const double keyStep = evenKeyStep(hi - lo, labels);
        for (double key = std::ceil(lo / keyStep) * keyStep; key <= hi; key += keyStep) {
            const qint64 s = stamps.at(int(key));
            if (s != kNoStamp)
                candidates.push_back({key, s, true});
        }
        return labelled(candidates, kTickSteps.front());
    }

    for (const Visible &v : stamped) {
        if (std::binary_search(starts.begin(), starts.end(), v.first))
            candidates.push_back({double(v.first), stamps.at(v.first), true});
        roundTimes(stamps, v, step, candidates);
    }

    // Ticks in key order; of two too close, a point's own stamp stays, else the earlier one.
    const double closest = kClosestShare * (hi - lo) / labels;
    std::vector<Candidate> kept;
    for (const Candidate &c : candidates) {
        if (!kept.empty() && c.key == kept.back().key && c.seconds == kept.back().seconds)
            continue;
        if (kept.empty() || c.key - kept.back().key >= closest)
            kept.push_back(c);
        else if (c.ownStamp && !kept.back().ownStamp)
            kept.back() = c;
    }
    return labelled(kept, step);
}

}  // namespace vantrel
