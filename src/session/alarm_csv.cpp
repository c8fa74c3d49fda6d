/*
 * Turns the alarm list into CSV bytes. exportAlarmsCsv hands writeExport a callback that puts the
 * header and one alarmCsvLine row per alarm, in list order, into a single byte array, writes it in
 * one call and returns the outcome of that write.
 */
#include "session/alarm_csv.h"

#include "datalog/csv_export.h"
#include "datalog/sample_text.h"
#include "platform/safe_file_writer.h"
#include "session/alarm_text.h"
#include "session/limits_form.h"

#include <QLocale>

namespace vantrel {

QByteArray alarmCsvLine(const AlarmRecord &alarm)
{
    // Without a valid date the field stays empty, though the time beside it is still written.
    const auto date = [](const LoggedSample &s) {
        return s.stamp.date.isValid() ? s.stamp.date.toString(Qt::ISODate) : QString();
    };
    // The fields must keep the order of kAlarmsCsvHeader; nothing ties the two together.
    return csvRow({date(alarm.start), sampleTimeText(alarm.start), alarm.end ? date(*alarm.end) : QString(),
                   alarm.end ? sampleTimeText(*alarm.end) : QString(), limitFunctionName(alarm.function),
                   alarm.side == AlarmSide::High ? QStringLiteral("high") : QStringLiteral("low"),
                   // The shortest text that reads back as the same number, whatever the desktop's locale.
                   QLocale::c().toString(alarm.limit.value, 'g', QLocale::FloatingPointShortest),
                   csvValueText(alarm.worst.record), alarm.unit, RECORD_VALUE_TEXT(alarm.worst.record),
                   alarm.stoppedRun ? QStringLiteral("yes") : QStringLiteral("no")});
}

OutcomeOf<QString> exportAlarmsCsv(const QList<AlarmRecord> &alarms, const QString &target, const QString &programDir)
{
    return writeExport(target, programDir, kAlarmsCsvExport, [&](SafeFileWriter &file) {
        QByteArray bytes = QByteArray(kAlarmsCsvHeader) + "\r\n";
        // No separator is added here, so each row has to bring its own line end.
        for (const AlarmRecord &alarm : alarms)
            bytes += alarmCsvLine(alarm);
        return fileWriteOutcome(file.write(bytes));
    });
}

}  // namespace vantrel
