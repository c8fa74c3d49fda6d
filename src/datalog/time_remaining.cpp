/*
 * Turns the free room of the sample buffer into a tooltip text and a pointer percentage.
 * SHOW_TIME_REMAINING multiplies the samples still free by the seconds each one takes,
 * remainingTimeText splits the product into days, hours and minutes, and appendPart joins the
 * parts.
 */
#include "datalog/time_remaining.h"

#include <algorithm>

#include "datalog/sample_buffer.h"
#include "datalog/sample_schedule.h"

namespace vantrel {

namespace {

// "", " 1 Hr", " 5 Hrs"-style part: count 0 is written only after a leading part.
void appendPart(QString &text, qint64 count, const char *one, const char *many)
{
    if (count == 0) {
        if (!text.isEmpty())
            text += QStringLiteral(" 0") + QLatin1String(one);
        return;
    }
    text += QLatin1Char(' ') + QString::number(count) + QLatin1String(count == 1 ? one : many);
}

}  // namespace

QString remainingTimeText(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    const qint64 days = seconds / 86400;
    QString text;
    if (days == 1)
        text = QStringLiteral("1 Day");
    else if (days > 1)
        text = QString::number(days) + QStringLiteral(" Days");
    // 90000 s leaves 3600 s after "1 Day", so " 1 Hr" follows, and the minutes, 0 behind a leading
    // part, add " 0 Min".
    appendPart(text, seconds % 86400 / 3600, " Hr", " Hrs");
    const qint64 minutes = seconds % 3600 / 60;
    if (minutes == 0 && text.isEmpty())
        return QStringLiteral("0 Min");
    appendPart(text, minutes, " Min", " Mins");
    return text;
}

MemoryBarUpdate SHOW_TIME_REMAINING(int blockCount, int blockPos, bool bufferFull, double samplePeriodMs,
                                    const QString &currentTooltip)
{
    MemoryBarUpdate update;
    // A full buffer reports a change on each call, whatever the tooltip holds, and pointer keeps
    // its default of 0.
    if (bufferFull) {
        update.changed = true;
        update.tooltip = QStringLiteral("0 Min");
        return update;
    }
    const qint64 used = samplesLogged(blockCount, blockPos);
    const qint64 remaining = kBufferSamples - used;
    // A period the menu does not offer counts one second per sample.
    const QString text = remainingTimeText(remaining * offeredPeriodSeconds(samplePeriodMs).value_or(1));
    // The pointer moves only when the text does: at one second per sample, up to 60 samples share
    // one text.
    if (text == currentTooltip)
        return update;
    update.changed = true;
    update.tooltip = text;
    update.pointer = 100.0 - double(used) / double(kBufferSamples) * 100.0;
    return update;
}

}  // namespace vantrel
