#pragma once
// SHOW_TIME_REMAINING: the memory bar's pointer (free capacity in percent) and its tooltip
// (how long logging can go on at the chosen period).
#include <QString>
#include <QtGlobal>

namespace vantrel {

struct MemoryBarUpdate {
    bool changed = false;  // false: leave the bar as it is (the tooltip already holds the text)
    QString tooltip;
    double pointer = 0;
};

// "5 Days 0 Hr 0 Min", " 1 Hr 1 Min", " 59 Mins", "0 Min"; seconds below a minute are dropped.
QString remainingTimeText(qint64 seconds);

MemoryBarUpdate SHOW_TIME_REMAINING(int blockCount, int blockPos, bool bufferFull, double samplePeriodMs,
                                    const QString &currentTooltip);

}  // namespace vantrel
