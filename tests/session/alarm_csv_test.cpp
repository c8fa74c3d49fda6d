// The Alarms window's list as CSV: the export's dialect, an alarm that still lasts, an overload as its
// worst, one that stopped the run, and the file written whole through the exports' safe write.
#include "meter/msg_table.h"
#include "session/alarm_csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace vantrel;

namespace {

// A record as STORE_SAMPLE writes it: time, decimal code, count, prefix code, function code.
LoggedSample sample(int h, int m, int s, std::uint8_t decimalCode, int count, std::uint8_t prefix = 0,
                    std::uint8_t function = 0, QDate date = QDate(2026, 12, 19))
{
    SampleRecord r;
    r.bytes = {std::uint8_t(h),           std::uint8_t(m),           std::uint8_t(s), decimalCode,
               std::uint8_t(count / 100), std::uint8_t(count % 100), prefix,          function};
    return {r, {h * 3600 + m * 60 + s, {}, date}};
}

LoggedSample overload(int h, int m, int s)
{
    const auto &table = MSG_TABLE();
    const int index = int(std::find(table.begin(), table.end(), QStringLiteral(" OF ")) - table.begin());
    return sample(h, m, s, kMessageDecimalCode, index);
}

QList<AlarmRecord> threeAlarms()
{
    AlarmRecord high;
    high.function = FuncIndex::DcVolts;
    high.side = AlarmSide::High;
    high.limit = {5.25, QStringLiteral("5.25")};
    high.unit = QStringLiteral("V");
    high.start = sample(12, 0, 2, 4, 5261);
    high.worst = sample(12, 0, 5, 4, 5303);
    high.worstValue = 5.303;
    high.end = sample(12, 0, 9, 4, 5190);

    AlarmRecord low;  // still on, its worst an overload below the limit, over midnight
    low.function = FuncIndex::Ohms;
    low.side = AlarmSide::Low;
    low.limit = {250e-3, QStringLiteral("250m")};
    low.unit = QStringLiteral("ohm");
    low.start = sample(23, 59, 59, 13, 120, 0, 4);
    low.worst = overload(0, 0, 3);
    low.worst.record.bytes[3] += kNegativeOffset;
    low.worst.stamp.date = QDate(2026, 12, 20);
    low.worstValue = -INFINITY;

    AlarmRecord stopped;  // its limits stop the run: it ended at its first sample
    stopped.function = FuncIndex::DcVolts;
    stopped.side = AlarmSide::Low;
    stopped.limit = {10.5, QStringLiteral("10.5")};
    stopped.unit = QStringLiteral("V");
    stopped.start = stopped.worst = *(stopped.end = sample(3, 10, 0, 3, 1049, 0, 0, QDate(2026, 12, 21)));
    stopped.worstValue = 10.49;
    stopped.stoppedRun = true;
    return {high, low, stopped};
}

const QByteArray kThreeAlarmsCsv =
    "start date,start time,end date,end time,function,limit,limit value,worst value,unit,worst display,"
    "stopped the run\r\n"
    "2026-12-19,12:00:02,2026-12-19,12:00:09,DC voltage,high,5.25,5.303,V,5.303,no\r\n"
    // A blank at the end of a field is quoted, as the export quotes it, so a spreadsheet keeps it.
    "2026-12-19,23:59:59,,,Resistance,low,0.25,,ohm,\"- OF \",no\r\n"
    "2026-12-21,03:10:00,2026-12-21,03:10:00,DC voltage,low,10.5,10.49,V,10.49,yes\r\n";

}  // namespace

class AlarmCsvTest : public QObject {
    Q_OBJECT
private slots:
    void listWrittenInTheExportsDialect()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("alarms.csv"));
        const OutcomeOf<QString> written = exportAlarmsCsv(threeAlarms(), target, dir.path());
        QVERIFY2(written.ok, qPrintable(written.message));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kThreeAlarmsCsv);
    }

    void refusedTargetKeepsItsBytes()
    {
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("DEFAULT.CFG"));
        QFile cfg(own);
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        cfg.write("\x01\x02\x03\x04\x05\x06\x07", 7);
        cfg.close();
        const OutcomeOf<QString> written = exportAlarmsCsv(threeAlarms(), own, dir.path());
        QVERIFY(!written.ok);
        QVERIFY2(written.message.contains(QStringLiteral("the alarms file")), qPrintable(written.message));
        QVERIFY(cfg.open(QIODevice::ReadOnly));
        QCOMPARE(cfg.readAll(), QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7));
    }
};

QTEST_GUILESS_MAIN(AlarmCsvTest)
#include "alarm_csv_test.moc"
