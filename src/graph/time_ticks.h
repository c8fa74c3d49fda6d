#pragma once
// The X axis labelled with the time of day its points were logged at, instead of their numbers.
//
// Ticks stand at round times (every 10 s, 5 min, 1 h, 12 h, ... chosen so that the labels fit), each
// between the two points whose stamps enclose it. Where a stretch of stamps begins (the chart's first
// point, a restarted schedule, a clock that was set) a tick stands on that point with its own stamp to
// the second, so a gap or a step back in time reads on the axis as it happened; it wins over a round
// time too close to it. The first label, and every label whose date is not the one before it, gets the
// date on a second line. Ticks too close together for their labels are left out, the later one first.
#include "graph/point_stamps.h"

#include <QString>
#include <vector>

namespace vantrel {

struct TimeTick {
    double key;  // where on the X axis (point numbers; between two points for a round time)
    QString label;
    friend bool operator==(const TimeTick &, const TimeTick &) = default;
};

// "9:05:03 AM", or "9:05 AM" without seconds: the log's clock text.
QString tickClockText(int secondsOfDay, bool withSeconds);
// "2026-12-19", as the CSV export writes the date.
QString tickDateText(QDate date);

// The seconds between round-time ticks for `seconds` of logged time with room for `labels` labels.
qint64 timeTickStep(qint64 seconds, int labels);

// The ticks for the keys lo..hi with room for about `labels` labels. Empty when no stamped point lies
// in lo..hi: the axis then has nothing to tell in time and shows the point numbers.
std::vector<TimeTick> timeTicks(const PointStamps &stamps, double lo, double hi, int labels);

}  // namespace vantrel
