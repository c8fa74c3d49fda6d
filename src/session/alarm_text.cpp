/*
 * Builds the texts of an alarm from small pieces: a stamp, a value with its unit and the limit
 * gone beyond. The list row and the start and end sentences join the same pieces, so an alarm
 * reads alike in each. Nothing is kept between calls.
 */
#include "session/alarm_text.h"

#include "datalog/sample_text.h"
#include "session/limits_form.h"

namespace vantrel {

QString sampleTimeText(const LoggedSample &sample)
{
    // The first three bytes are hour, minute and second as plain numbers, padded to two digits: 9,
    // 5, 2 gives "09:05:02".
    const auto &b = sample.record.bytes;
    return QStringLiteral("%1:%2:%3")
        .arg(b[0], 2, 10, QLatin1Char('0'))
        .arg(b[1], 2, 10, QLatin1Char('0'))
        .arg(b[2], 2, 10, QLatin1Char('0'));
}

QString sampleStampText(const LoggedSample &sample)
{
    return sample.stamp.date.toString(Qt::ISODate) + u' ' + sampleTimeText(sample);
}

QString sampleValueText(const LoggedSample &sample)
{
    const QString value = RECORD_VALUE_TEXT(sample.record);
    const QString unit = RECORD_UNIT_TEXT(sample.record);
    if (!holdsMessage(sample.record))
        return value + unit;
    // A message is a word in a sentence, not four places of the display: its padding goes, and a blank
    // parts it from the unit as it parts other words.
    const QString word = value.simplified();
    return unit.isEmpty() ? word : word + u' ' + unit;
}

QString alarmLimitText(const AlarmRecord &alarm)
{
    // The text is used as typed, prefix letter included, so "250m" in V reads "250m V".
    const QString limit = alarm.unit.isEmpty() ? alarm.limit.text : alarm.limit.text + u' ' + alarm.unit;
    return alarmSideText(alarm.side) + u' ' + limit;
}

QStringList alarmListRow(const AlarmRecord &alarm)
{
    QString end = alarm.end ? sampleStampText(*alarm.end) : QString();
    // checkLimits sets the end together with stoppedRun, so this follows a stamp there.
    if (alarm.stoppedRun)
        end += QStringLiteral(", the run stopped");
    return {sampleStampText(alarm.start), end, sampleValueText(alarm.worst), limitFunctionName(alarm.function),
            alarmLimitText(alarm)};
}

QString alarmStartText(const AlarmRecord &alarm)
{
    // One arg call fills every place in a single pass, so a percent sign inside a value is not
    // taken for a place.
    return QStringLiteral("alarm at %1: %2 %3%4")
        .arg(sampleStampText(alarm.start), sampleValueText(alarm.start), alarmLimitText(alarm),
             alarm.stoppedRun ? QStringLiteral("; it stops the run") : QString());
}

QString alarmEndText(const AlarmRecord &alarm)
{
    // An alarm without an end falls back to its first sample.
    const LoggedSample &end = alarm.end ? *alarm.end : alarm.start;
    return QStringLiteral("alarm over at %1: %2; it was %3, the worst %4")
        .arg(sampleStampText(end), sampleValueText(end), alarmLimitText(alarm), sampleValueText(alarm.worst));
}

}  // namespace vantrel
