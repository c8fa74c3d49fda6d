#pragma once
// An alarm in words, as a front end without a window tells it and a command is handed it.
#include "session/limit_crossing.h"

#include <QString>
#include <QStringList>

namespace vantrel {

// "12:00:02": the time of a logged sample's stamp on the 24-hour clock, as the record holds it.
QString sampleTimeText(const LoggedSample &sample);
// "2026-12-19 12:00:02": the date and time of a logged sample's stamp.
QString sampleStampText(const LoggedSample &sample);
// "5.261V": the value as the log writes it, with its unit; a message as a word, "OF V", "- OF V".
QString sampleValueText(const LoggedSample &sample);
// "alarm at 2026-12-19 12:00:02: 5.261V above the high limit 5.25 V", and "; it stops the run" after
// it for an alarm that stops the run.
QString alarmStartText(const AlarmRecord &alarm);
// "above the high limit 5.25 V": the limit an alarm went beyond, as the user typed it, with its unit.
QString alarmLimitText(const AlarmRecord &alarm);
// A row of the Alarms window, in the order of kAlarmListColumns; an alarm that lasts has no end yet, one
// that stopped the run says so after its end: "2026-12-19 12:00:02, the run stopped".
inline constexpr const char *kAlarmListColumns[] = {"Began", "Ended", "Worst", "Function", "Limit"};
QStringList alarmListRow(const AlarmRecord &alarm);
// "alarm over at 2026-12-19 12:00:09: 5.190V; it was above the high limit 5.25 V, the worst 5.303V"
QString alarmEndText(const AlarmRecord &alarm);

}  // namespace vantrel
