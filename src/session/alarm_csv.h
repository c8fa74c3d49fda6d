#pragma once
// The Alarms window's list as CSV, in the dialect of the log's CSV export (UTF-8, CR LF, fields quoted
// as RFC 4180 says, dates ISO 8601, values in the base unit), one row an alarm, oldest first, under the
// header line `start date,start time,end date,end time,function,limit,limit value,worst value,unit,worst display,
// stopped the run`:
// - limit: "high" or "low", the limit the alarm went beyond; limit value: that limit in the base unit;
// - end date and time: empty for an alarm that still lasts;
// - worst value: the sample farthest beyond the limit, as the export writes values (empty for an
//   overload); worst display: that sample as a page shows it (" OF " too);
// - stopped the run: "yes" for an alarm of a function whose limits stop the run (it ended at its first
//   sample, the run's last), else "no".
#include "datalog/text_export.h"
#include "platform/outcome.h"
#include "session/limit_crossing.h"

#include <QByteArray>
#include <QList>

namespace vantrel {

inline constexpr char kAlarmsCsvHeader[] =
    "start date,start time,end date,end time,function,limit,limit value,worst value,unit,worst display,stopped the "
    "run";

QByteArray alarmCsvLine(const AlarmRecord &alarm);

// "Save Alarms...": its dialog, and the suffix a bare name is given.
inline constexpr ExportKind kAlarmsCsvExport{"Save Alarms", "*.csv", ".csv", "the alarms file"};

// The list to `target` through the same safe write as the exports: refused targets, every write and the
// flush checked, the old file kept whole on any failure, the message naming the file. The value is the
// caption writeExport gives, which the window leaves alone: its caption names the log's text file.
OutcomeOf<QString> exportAlarmsCsv(const QList<AlarmRecord> &alarms, const QString &target, const QString &programDir);

}  // namespace vantrel
