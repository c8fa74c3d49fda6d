/*
 * Places time-of-day ticks on the axis when that mode is on and the stamped points yield some, and
 * otherwise leaves the work to LabelFormatTicker.
 */
#include "graph/widgets/time_label_ticker.h"

#include "graph/time_ticks.h"

#include <algorithm>

namespace vantrel {

namespace {
// Room for "12:59:59 PM" with space on either side in the axis's font.
constexpr int kPixelsPerTimeLabel = 150;
}  // namespace

void TimeLabelTicker::generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                               QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels)
{
    if (timeOfDay_) {
        // Integer division: a 700-pixel axis rect has room for 4 labels, and one under 300 pixels
        // still asks for 2.
        const int room = std::max(2, axis_.axisRect()->width() / kPixelsPerTimeLabel);
        const std::vector<TimeTick> timed = timeTicks(stamps_, range.lower, range.upper, room);
        if (!timed.empty()) {
            // The loop below only appends, so whatever the vectors already hold must go first.
            ticks.clear();
            if (subTicks)
                subTicks->clear();
            if (tickLabels)
                tickLabels->clear();
            for (const TimeTick &t : timed) {
                ticks.append(t.key);
                if (tickLabels)
                    tickLabels->append(t.label);
            }
            return;
        }
    }
    LabelFormatTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
}

}  // namespace vantrel
