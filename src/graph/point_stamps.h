#pragma once
// When each point of the chart was logged: the local date and time of day of its sample, as the log
// and the exports give them, kept beside the values so that the X axis can be labelled with them.
//
// The stamps are the wall clock's, as the sample carries them: a restarted schedule or a clock that
// was set back is kept as it happened, not smoothed over. To label a range quickly the points are
// taken as stretches: within one, each stamp follows the one before at the sampling pace; a new
// stretch begins where a stamp goes back or stands still, where it jumps ahead by more than twice the
// closest spacing seen (plus the schedule's own 4 s of slack), and on either side of unstamped points.
#include <QDate>
#include <QtGlobal>

#include <limits>
#include <vector>

namespace vantrel {

struct LoggedSample;

// A point without a stamp (appended by a caller that had none to give).
inline constexpr qint64 kNoStamp = std::numeric_limits<qint64>::min();

// A date and a time of day as one count of local seconds, whole days from the Julian day zero: the
// difference of two is the wall-clock time between them, and a day begins at a multiple of 86,400.
// kNoStamp for a date that is not known.
qint64 localStampSeconds(QDate date, int secondsOfDay);
// The stamp of a logged sample: its date and the time of day its record holds.
qint64 localStampSeconds(const LoggedSample &sample);
QDate dateOfStamp(qint64 localSeconds);
int timeOfDayOfStamp(qint64 localSeconds);

class PointStamps {
public:
    // Point `index` was logged at `localSeconds`. Points before it that were never stamped stay
    // without a stamp; a point already stamped (or passed over) keeps what it has.
    void stamp(int index, qint64 localSeconds);
    void clear();

    int count() const { return count_; }
    // kNoStamp for a point without a stamp and for any index outside 0..count()-1.
    qint64 at(int index) const;
    // The first of the points first..last (inclusive, stamps ascending, as within a stretch) stamped at
    // `localSeconds` or later; last + 1 when there is none.
    int firstAtOrAfter(int first, int last, qint64 localSeconds) const;
    // The first point of every stretch, ascending; the first is 0 whenever there is a point.
    const std::vector<int> &stretchStarts() const { return starts_; }
    // The last point of the stretch that begins at stretchStarts()[n].
    int stretchEnd(std::size_t n) const;

private:
    // Points `index` on, up to the next run, are stamped `first`, first + step, first + 2 step, ...: a
    // schedule keeps one run from one restart to the next, so a full buffer takes a few runs, not a
    // stamp per point. A run of unstamped points has `first` kNoStamp.
    struct Run {
        qint64 first;
        int index;
        int step;
    };

    void push(qint64 localSeconds);
    const Run &runOf(int index) const;

    std::vector<Run> runs_;
    std::vector<int> starts_;
    int count_ = 0;
    qint64 newest_ = kNoStamp;   // the stamp of point count_ - 1
    qint64 closestSpacing_ = 0;  // the smallest step forward within a stretch so far; 0 before any
};

}  // namespace vantrel
