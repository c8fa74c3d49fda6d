// The CSV export read back by a real CSV parser (Python's csv module), with the dates of runs that
// cross midnights, follow a clock set back, and stop and start on another day.
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "csv_rows.h"
#include "datalog/csv_export.h"
#include "datalog/data_log_view.h"
#include "datalog/log_sample.h"
#include "datalog/run_record.h"
#include "datalog/sample_schedule.h"
#include "datalog/sample_text.h"
#include "fake_clock.h"
#include "file_bytes.h"
#include "meter/reading.h"
#include "meter/run_state.h"
#include "platform/safe_file_writer.h"

#include <climits>
#include <ctime>
#include <optional>

using namespace vantrel;

namespace {

// Makes a record stamped 09:05:03. The count is split in two bytes, 1234 giving 12 and 34, so a
// count of 25600 or more would overflow the first of them.
SampleRecord record(int decimalCode, int count, int prefix, int function)
{
    SampleRecord r;
    r.bytes = {9,
               5,
               3,
               std::uint8_t(decimalCode),
               std::uint8_t(count / 100),
               std::uint8_t(count % 100),
               std::uint8_t(prefix),
               std::uint8_t(function)};
    return r;
}

// The file's bytes must be UTF-8 without a byte-order mark, every line ending with CR LF.
bool wellFormed(const QByteArray &bytes)
{
    // Equal counts of CR LF, LF and CR leave no room for a lone CR or LF. An empty file fails,
    // having no line end.
    return !bytes.startsWith("\xEF\xBB\xBF") && bytes.endsWith("\r\n") && bytes.count("\r\n") == bytes.count('\n')
           && bytes.count('\r') == bytes.count('\n');
}

// A run of the real sampler on a fake clock: each sample is taken 0.1 s into its second, so its stamp
// is the clock's own second and the date the clock shows.
struct Run {
    QTemporaryDir dir;
    FakeClock clock;
    SamplingState sampling;
    // Built from the two members above it, so it must stay declared after them.
    SampleSchedule schedule{sampling, clock};
    SampleBuffer buffer;
    DataLogView view;
    RunState run;
    Reading reading;
    QList<QStringList> expected;  // date, time, value, unit, display, utc_offset (the fake clock knows none)

    // Sets up a running meter that reads degrees Celsius with one decimal: the divisor of 10 makes
    // a count of 102 read 10.2.
    explicit Run(double periodMs)
    {
        buffer.filePath = bufferFilePath(dir.path());
        sampling.SAMPLE_PERIOD_MS = periodMs;
        run.STOPPED = false;
        reading.FUNC_INDEX = FuncIndex::Temperature;
        reading.UNIT_TEXT = kCelsiusUnit.toString();
        reading.BASE_UNIT = reading.UNIT_TEXT;
        reading.DP_DIVISOR = 10;
        reading.POSITIVE = true;
    }
    // May be called again on the same Run: the new samples then follow the old ones in the same
    // buffer.
    void start(QDate date, int secondsOfDay)
    {
        clock.setDate(date);
        clock.set(secondsOfDay + 0.1);
        schedule.start();
    }
    // Takes one sample at the clock's present time and, once it is logged, adds the row the export
    // should give for it. On false no row is added, so `expected` holds logged samples only.
    bool sample(int count)
    {
        reading.COUNT_VALUE = count;
        // Set afresh for each tick, as if the meter had just sent this reading.
        bool newReading = true;
        const TickOutcome tick = schedule.tick(newReading, buffer.BUFFER_FULL);
        if (!tick.logSample)
            return false;
        const LogSampleResult r =
            LOG_SAMPLE({&view, &buffer}, run, reading, tick.stamp, {sampling.SAMPLE_PERIOD_MS, QString()});
        if (!r.logged || r.store.blockWriteFailed)
            return false;
        // Drops the 0.1 s, leaving whole seconds: 86280 is written as 23:58:00.
        const int s = int(clock.secondsSinceMidnight());
        // Value and display are the same text here, because the reading has no unit prefix to
        // scale by.
        expected << QStringList{clock.date().toString(Qt::ISODate),
                                QStringLiteral("%1:%2:%3")
                                    .arg(s / 3600, 2, 10, QLatin1Char('0'))
                                    .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(s % 60, 2, 10, QLatin1Char('0')),
                                QStringLiteral("%1.%2").arg(count / 10).arg(count % 10),
                                QStringLiteral("°C"),
                                QStringLiteral("%1.%2").arg(count / 10).arg(count % 10),
                                QString()};
        return true;
    }
    // Samples `n` times, the clock moving on one period before each but the first.
    bool samples(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The period is in milliseconds and the clock moves in seconds. Since the first sample
            // does not move the clock, a second call without a step between would start on the
            // second where the last one ended.
            if (i)
                clock.advance(sampling.SAMPLE_PERIOD_MS / 1000);
            // Counts run from 100 to 999 and then start over, so neighbouring rows differ and a
            // row out of place is noticed.
            if (!sample(100 + i % 900))
                return false;
        }
        return true;
    }
    // Exports the buffer, checks the raw bytes and gives the rows as Python reads them, the header
    // first. A failed step gives no rows at all, which then fails the caller's comparison.
    Rows written()
    {
        const QString path = dir.filePath(QStringLiteral("log.csv"));
        SafeFileWriter out(path);
        if (!out.open().ok || !writeCsvLog(buffer, out).ok || !out.commit().ok)
            return {};
        QFile file(path);
        // The bytes are checked before the parser sees them, because a parser may accept line ends
        // that the format here does not allow.
        file.open(QIODevice::ReadOnly);
        if (!wellFormed(file.readAll()))
            return {};
        return parsedByPython(path);
    }
};

}  // namespace

// The first tests give handmade records to the line functions; most of the later ones log samples
// through the schedule and the buffer and then read the exported file back.
class CsvExportTest : public QObject {
    Q_OBJECT
private slots:
    // In these rows the last digit of the decimal code places the point, 4 giving 1.234 and 2
    // giving 123.4, and ten more makes the reading negative. `value` is in the plain unit with the
    // prefix worked in, while `display` is what the meter showed.
    void fields_data()
    {
        QTest::addColumn<int>("decimalCode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("prefix");
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("display");
        // 1.234 with the milli prefix is 0.001234 V.
        QTest::newRow("1.234 mV") << 4 << 1234 << 3 << 0 << "0.001234"
                                  << "V"
                                  << "1.234";
        QTest::newRow("-1.234 V") << 14 << 1234 << 0 << 0 << "-1.234"
                                  << "V"
                                  << "-1.234";
        QTest::newRow("whole count") << 1 << 5 << 0 << 2 << "5"
                                     << "A"
                                     << "5";
        QTest::newRow("zero") << 1 << 0 << 0 << 0 << "0"
                              << "V"
                              << "0";
        // Without a prefix a zero keeps its decimals; with one, as in the next row, the value is a
        // bare 0 and only the display keeps them.
        QTest::newRow("zero keeps its places") << 4 << 0 << 0 << 0 << "0.000"
                                               << "V"
                                               << "0.000";
        QTest::newRow("zero kilo-ohm") << 3 << 0 << 4 << 4 << "0"
                                       << "ohm"
                                       << "0.00";
        QTest::newRow("123.4 kilo-ohm") << 2 << 1234 << 4 << 4 << "123400"
                                        << "ohm"
                                        << "123.4";
        // The value, 3999000000, is more than a signed 32-bit integer holds.
        QTest::newRow("3999 mega-ohm") << 1 << 3999 << 5 << 4 << "3999000000"
                                       << "ohm"
                                       << "3999";
        // Small values are written out in full, without an exponent.
        QTest::newRow("0.001 uF") << 4 << 1 << 2 << 5 << "0.000000001"
                                  << "F"
                                  << "0.001";
        QTest::newRow("123.4 nF") << 2 << 1234 << 1 << 5 << "0.0000001234"
                                  << "F"
                                  << "123.4";
        QTest::newRow("0.012") << 4 << 12 << 0 << 6 << "0.012"
                               << "Hz"
                               << "0.012";
        // Scaling by the prefix moves the point but keeps the digits: -0.50 becomes -0.00050, its
        // last zero included.
        QTest::newRow("-0.50 mA keeps its trailing zero") << 13 << 50 << 3 << 3 << "-0.00050"
                                                          << "A AC"
                                                          << "-0.50";
        QTest::newRow("9.999 MHz") << 4 << 9999 << 5 << 6 << "9999000"
                                   << "Hz"
                                   << "9.999";
        // Code 5 marks a message, with the count choosing its text. The value stays empty, so a
        // message cannot be mistaken for a number.
        QTest::newRow("message") << 5 << 4 << 0 << 0 << ""
                                 << "V"
                                 << "OPEn";
        // Code 15 is a message with a minus in front; the spaces of the text are kept.
        QTest::newRow("negative message") << 15 << 0 << 0 << 0 << ""
                                          << "V"
                                          << "- OF ";
        QTest::newRow("percent") << 2 << 505 << 0 << 7 << "50.5"
                                 << "%"
                                 << "50.5";
        QTest::newRow("siemens") << 3 << 1234 << 2 << 8 << "0.00001234"
                                 << "S"
                                 << "12.34";
        QTest::newRow("diode") << 4 << 512 << 0 << 9 << "0.512"
                               << "V"
                               << "0.512";
        QTest::newRow("continuity") << 2 << 123 << 0 << 10 << "12.3"
                                    << "ohm"
                                    << "12.3";
        QTest::newRow("hFE") << 1 << 150 << 0 << 11 << "150"
                             << "hFE"
                             << "150";
        QTest::newRow("logic") << 1 << 4 << 0 << 12 << "4"
                               << "V"
                               << "4";
        QTest::newRow("dBm") << 12 << 123 << 0 << 13 << "-12.3"
                             << "dBm"
                             << "-12.3";
        QTest::newRow("°C") << 2 << 250 << 0 << 14 << "25.0"
                            << "°C"
                            << "25.0";
        QTest::newRow("°F") << 12 << 40 << 0 << 15 << "-4.0"
                            << "°F"
                            << "-4.0";
        // With codes it does not know, the export gives the bare count, unscaled, and leaves the
        // unit empty.
        QTest::newRow("damaged: unknown function, prefix, decimal code") << 7 << 1234 << 9 << 16 << "1234"
                                                                         << ""
                                                                         << "1234";
        // Two bytes of 255 make 255 * 100 + 255 = 25755, which the decimal code turns into 25.755
        // and the milli prefix into 0.025755.
        QTest::newRow("damaged: count above 9999") << 4 << 25755 << 3 << 0 << "0.025755"
                                                   << "V"
                                                   << "25.755";
    }
    void fields()
    {
        QFETCH(int, decimalCode);
        QFETCH(int, count);
        QFETCH(int, prefix);
        QFETCH(int, function);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(QString, display);
        // The count is left at 0 and its bytes are set below, since the damaged count cannot be
        // split the usual way: 25755 / 100 is 257, too much for a byte.
        SampleRecord r = record(decimalCode, 0, prefix, function);
        r.bytes[4] = std::uint8_t(count / 100);
        r.bytes[5] = std::uint8_t(count % 100);
        if (count > 9999) {  // what a damaged file can hold: 255 and 255
            r.bytes[4] = 255;
            r.bytes[5] = 255;
        }
        // Value and unit are first checked on their own, then once more within the whole line as
        // the parser reads it.
        QCOMPARE(csvValueText(r), value);
        QCOMPARE(csvUnitText(r), unit);
        const QByteArray line = csvSampleLine(r, QDate(2026, 12, 18));
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csvHeaderLine() + line);
        file.close();
        const Rows rows = parsedByPython(path);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (QStringList{"date", "time", "value", "unit", "display", "utc_offset"}));
        // The time comes from the stamp that record() gives, and the last field is empty because
        // no offset was passed.
        QCOMPARE(rows[1], (QStringList{"2026-12-18", "09:05:03", value, unit, display, ""}));
    }

    // Every value of every byte, as a damaged file may hold it: the line built in bytes is the line
    // made field by field, with a date and without one.
    void linesAsTheirFieldsGiveThem()
    {
        const SampleRecord base = record(4, 1234, 3, 0);
        // One byte is varied at a time while the others keep the values of a sound record; each
        // value is tried with and without a date and with and without an offset.
        for (int at = 0; at < kRecordBytes; ++at) {
            for (int v = 0; v < 256; ++v) {
                SampleRecord r = base;
                r.bytes[std::size_t(at)] = std::uint8_t(v);
                for (const QDate date : {QDate(2026, 12, 18), QDate()}) {
                    for (const std::optional<int> offset : {std::optional<int>(), std::optional<int>(3600)}) {
                        if (csvSampleLine(r, date, offset) != csvFieldsLine(r, date, offset))
                            QFAIL(qPrintable(QStringLiteral("byte %1 = %2: %3 is not %4")
                                                 .arg(at)
                                                 .arg(v)
                                                 .arg(QString::fromUtf8(csvSampleLine(r, date, offset)),
                                                      QString::fromUtf8(csvFieldsLine(r, date, offset)))));
                    }
                }
            }
        }
        // A line spelled out byte by byte, since two builders that agree could still both be
        // wrong. The literal is split before the F because the escape \xB0 would otherwise take it
        // in as a further hex digit.
        QCOMPARE(csvSampleLine(record(15, 0, 0, 15), QDate(2026, 12, 18)), QByteArray("2026-12-18,09:05:03,,\xC2\xB0"
                                                                                      "F,\"- OF \",\r\n"));
    }

    void utcOffsetField_data()
    {
        QTest::addColumn<int>("seconds");  // INT_MIN: not known
        QTest::addColumn<QString>("field");
        QTest::newRow("CET") << 3600 << "+01:00";
        QTest::newRow("CEST") << 7200 << "+02:00";
        QTest::newRow("UTC") << 0 << "+00:00";
        QTest::newRow("EST") << -18000 << "-05:00";
        // 20700 s is 5 * 3600 + 45 * 60, an offset that is not a whole number of hours.
        QTest::newRow("Nepal") << 20700 << "+05:45";
        // -12600 s is three and a half hours behind. The sign goes in front of both parts;
        // rounding the hours down would give -04.
        QTest::newRow("Newfoundland") << -12600 << "-03:30";
        QTest::newRow("not known") << INT_MIN << "";
    }
    void utcOffsetField()
    {
        QFETCH(int, seconds);
        // Compares with the "field" column of the current row.
        QTEST(csvUtcOffsetText(seconds == INT_MIN ? std::nullopt : std::optional<int>(seconds)), "field");
    }

    // The night the clocks go back in Berlin: 02:00 to 03:00 comes twice on the same date, and the
    // offset column tells the two apart, as the schedule knew it at each stamp. The same offsets come
    // back from the record of the run that a crash leaves behind.
    void autumnClockChangeTellsTheRepeatedHourApart()
    {
        const QByteArray oldZone = qgetenv("TZ");
        // toLocalTime() follows the zone of the process, so TZ is changed while the samples are
        // taken; tzset() makes the C library read it again.
        qputenv("TZ", "Europe/Berlin");
        ::tzset();
        // FakeClock knows no offset, so this clock works out date, time and offset from a moment
        // in UTC, which runs on evenly through the change.
        struct ZoneClock final : Clock {
            QDateTime utc;
            LocalTime localTime() const override
            {
                const QDateTime local = utc.toLocalTime();
                return {local.date(), local.time().msecsSinceStartOfDay() / 1000.0, local.offsetFromUtc()};
            }
        } clock;
        // The clocks go back at 01:00 UTC, so three samples fall before the change and three after
        // it.
        clock.utc = QDateTime(QDate(2026, 10, 25), QTime(0, 59, 57, 100), Qt::UTC);  // 02:59:57 CEST
        SamplingState sampling;
        SampleSchedule schedule{sampling, clock};
        QTemporaryDir dir;
        SampleBuffer buffer;
        buffer.filePath = bufferFilePath(dir.path());
        DataLogView view;
        RunState run;
        run.STOPPED = false;
        Reading reading;
        reading.FUNC_INDEX = FuncIndex::DcVolts;
        reading.UNIT_TEXT = QStringLiteral("V");
        reading.BASE_UNIT = reading.UNIT_TEXT;
        reading.DP_DIVISOR = 1000;
        reading.POSITIVE = true;
        reading.COUNT_VALUE = 1234;
        schedule.start();
        // The clock moves on after each sample, so the first one is stamped 02:59:57.
        for (int i = 0; i < 6; ++i, clock.utc = clock.utc.addSecs(1)) {
            bool newReading = true;
            const TickOutcome tick = schedule.tick(newReading, false);
            QVERIFY(tick.logSample);
            QVERIFY(
                LOG_SAMPLE({&view, &buffer}, run, reading, tick.stamp, {sampling.SAMPLE_PERIOD_MS, QString()}).logged);
        }
        // The old zone is back before the export, so the offsets in the file have to come from the
        // log and not from the zone in force while writing.
        qputenv("TZ", oldZone);
        ::tzset();

        const QString path = dir.filePath(QStringLiteral("night.csv"));
        SafeFileWriter out(path);
        QVERIFY(out.open().ok && writeCsvLog(buffer, out).ok && out.commit().ok);
        const Rows rows = parsedByPython(path);
        QCOMPARE(rows.size(), 7);
        QStringList stamps;
        // Joins date, time and offset, the three columns that together tell the repeated hour
        // apart.
        for (const QStringList &row : rows.mid(1))
            stamps << row[0] + u' ' + row[1] + u' ' + row[5];
        QCOMPARE(stamps, (QStringList{"2026-10-25 02:59:57 +02:00", "2026-10-25 02:59:58 +02:00",
                                      "2026-10-25 02:59:59 +02:00", "2026-10-25 02:00:00 +01:00",
                                      "2026-10-25 02:00:01 +01:00", "2026-10-25 02:00:02 +01:00"}));

        RunRecord record;
        record.samples = buffer.samplesLogged();
        record.dates = buffer.dates.entries();
        // Encoded and parsed again in memory, without a file.
        const ParsedRunRecord back = parseRunRecord(encodeRunRecord(record));
        QCOMPARE(back.state, RunRecordState::Valid);
        // Two entries although the date stays the same: a change of offset alone starts a new one.
        QCOMPARE(back.record.dates.size(), std::size_t(2));
        QCOMPARE(back.record.dates[0].utcOffset, std::optional<int>(7200));
        // Samples count from 0, so 3 is the fourth, the first one stamped 02:00:00.
        QCOMPARE(back.record.dates[1].sample, 3);
        QCOMPARE(back.record.dates[1].utcOffset, std::optional<int>(3600));
    }

    // Fields no record holds today, so the quoting is proven on its own.
    void quotingRoundTrips()
    {
        const QStringList fields{QStringLiteral("say \"hi\""), QStringLiteral("a,b"), QStringLiteral("two\r\nlines"),
                                 QStringLiteral(" OF "),       QStringLiteral("°F"),  QString(),
                                 QStringLiteral("\"")};
        // Exact bytes, since a parser would also accept needless quotes: "plain" has none, and
        // each quote within a field is doubled inside the outer pair.
        QCOMPARE(csvRow({QStringLiteral("plain"), QStringLiteral("a,b"), QStringLiteral("\"q\"")}),
                 QByteArray("plain,\"a,b\",\"\"\"q\"\"\"\r\n"));
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The row is written twice to show that the line break inside a field does not upset where
        // the next row begins.
        file.write(csvRow(fields) + csvRow(fields));
        file.close();
        QCOMPARE(parsedByPython(path), (Rows{fields, fields}));
    }

    void emptyLogIsTheHeaderAlone()
    {
        Run run(1000);
        QCOMPARE(run.written(), (Rows{{"date", "time", "value", "unit", "display", "utc_offset"}}));
    }

    // 1445 samples a minute apart from 23:58 cross two midnights and a block written to the file.
    void runCrossingTwoMidnights()
    {
        Run run(60000);
        // 23:58, so the third sample is the first of the next day.
        run.start(QDate(2026, 12, 18), 23 * 3600 + 58 * 60);
        QVERIFY(run.samples(1445));
        // A block holds 1000 records: 1445 samples fill one and leave 445 in memory, so the export
        // has to join the file's part to the buffer's.
        QCOMPARE(run.buffer.BLOCK_COUNT, 1);
        const Rows rows = run.written();
        QCOMPARE(rows.size(), 1446);
        QCOMPARE(rows.mid(1), run.expected);
        QCOMPARE(rows[2][0], QStringLiteral("2026-12-18"));
        // Row 0 is the header, so this is the third sample: count 102, taken two minutes after
        // 23:58.
        QCOMPARE(rows[3], (QStringList{"2026-12-19", "00:00:00", "10.2", "°C", "10.2", ""}));
        // 1440 minutes after row 3, the second midnight.
        QCOMPARE(rows[1443][0], QStringLiteral("2026-12-20"));
        // One entry for each date, not one for each sample.
        QCOMPARE(run.buffer.dates.entries().size(), std::size_t(3));
    }

    // Set back from 00:30 to 23:30, the stamps go back to the day before, then on over midnight again.
    void clockSetBackAnHour()
    {
        Run run(60000);
        // 00:28, so the three samples end at 00:30.
        run.start(QDate(2026, 12, 19), 28 * 60);
        QVERIFY(run.samples(3));
        // An hour back and one period on, because samples() does not move the clock before its
        // first sample: from 00:30 to 23:31 of the day before.
        run.clock.advance(-3600 + 60);
        QVERIFY(run.samples(40));
        const Rows rows = run.written();
        QCOMPARE(rows.mid(1), run.expected);
        QCOMPARE(rows[3][0] + QLatin1Char(' ') + rows[3][1], QStringLiteral("2026-12-19 00:30:00"));
        QCOMPARE(rows[4][0] + QLatin1Char(' ') + rows[4][1], QStringLiteral("2026-12-18 23:31:00"));
        // The last of the 40 samples is 39 minutes after 23:31.
        QCOMPARE(rows.last()[0] + QLatin1Char(' ') + rows.last()[1], QStringLiteral("2026-12-19 00:10:00"));
    }

    void stoppedAndStartedOnAnotherDay()
    {
        Run run(1000);
        run.start(QDate(2026, 12, 18), 10 * 3600);
        QVERIFY(run.samples(3));
        // Starts again three days later without clearing the buffer, so both runs are in one log.
        run.start(QDate(2026, 12, 21), 8 * 3600);
        QVERIFY(run.samples(3));
        run.reading.MSG_FLAG = true;
        run.reading.MSG_INDEX = 0;
        run.reading.MSG_TEXT = QStringLiteral(" OF ");
        // samples() leaves the clock on its last sample, 08:00:02, so the message is stamped
        // 08:00:03.
        run.clock.advance(1);
        QVERIFY(run.sample(0));
        // sample() expected a reading of 0.0 here; for a message the value is empty and the
        // display holds its text, spaces included.
        run.expected.last()[2].clear();
        run.expected.last()[4] = QStringLiteral(" OF ");
        const Rows rows = run.written();
        QCOMPARE(rows.mid(1), run.expected);
        QCOMPARE(rows[3][0], QStringLiteral("2026-12-18"));
        QCOMPARE(rows[4][0] + QLatin1Char(' ') + rows[4][1], QStringLiteral("2026-12-21 08:00:00"));
        QCOMPARE(rows.last(), (QStringList{"2026-12-21", "08:00:03", "", "°C", " OF ", ""}));
    }

    // The same samples give the same bytes whether written whole or line by line, as a logger does.
    void wholeLogEqualsItsLines()
    {
        Run run(1000);
        // 23:59:58, so the five samples cross midnight and the lines need two dates.
        run.start(QDate(2026, 12, 18), 86398);
        QVERIFY(run.samples(5));
        const QString path = run.dir.filePath(QStringLiteral("whole.csv"));
        SafeFileWriter whole(path);
        QVERIFY(whole.open().ok);
        QVERIFY(writeCsvLog(run.buffer, whole).ok);
        QVERIFY(whole.commit().ok);
        QByteArray lines = csvHeaderLine();
        // BLOCK_POS is one more than the number of records in the block. The index also serves as
        // the sample's number for dateOf(), which holds only while no full block comes before this
        // one.
        for (int i = 0; i < run.buffer.BLOCK_POS - 1; ++i)
            lines += csvSampleLine(run.buffer.BLOCK_RECORDS[std::size_t(i)], run.buffer.dates.dateOf(i));
        QCOMPARE(fileBytes(path), lines);
    }

    void clearMemoryDropsTheDates()
    {
        Run run(1000);
        run.start(QDate(2026, 12, 18), 100);
        QVERIFY(run.samples(2));
        // Has to empty the dates together with the samples, or the next log would begin with the
        // dates of this one.
        clearSampleBuffer(run.buffer);
        QVERIFY(run.buffer.dates.entries().empty());
        // Without entries a lookup gives an invalid date.
        QVERIFY(!run.buffer.dates.dateOf(0).isValid());
    }

    // A block the file never received is one row saying so, in the columns of the others; the samples
    // after it keep their dates.
    void unreadableBlockIsMarked()
    {
        Run run(1000);
        run.start(QDate(2026, 12, 18), 100);
        QVERIFY(run.samples(2));
        // A block the file never received: every record goes to the file as it is logged, so the two
        // written are cut off again.
        run.buffer.BLOCK_COUNT = 1;
        // The file is now empty while the count claims a full block in it; the two samples are
        // still in memory and become numbers 1000 and 1001.
        QVERIFY(QFile::resize(run.buffer.filePath, 0));
        const QString path = run.dir.filePath(QStringLiteral("marked.csv"));
        SafeFileWriter out(path);
        QVERIFY(out.open().ok);
        // Starting from -1 shows that the export sets both numbers itself.
        ExportCount count{-1, -1};
        QVERIFY(writeCsvLog(run.buffer, out, &count).ok);
        QVERIFY(out.commit().ok);
        QCOMPARE(count.skipped, qint64(kBlockRecords));
        // The records left out are counted here too: 1000 and the two that were written.
        QCOMPARE(count.records, qint64(kBlockRecords) + 2);
        // Splitting at LF leaves the CR on each row and an empty piece after the last one.
        const QList<QByteArray> rows = fileBytes(path).split('\n');
        QCOMPARE(rows.size(), 5);  // header, the mark, two samples, and the end
        // Four commas before the text put it in the fifth column, `display`, and the one after it
        // keeps the row at six fields.
        QCOMPARE(rows[1], ",,,,-- 1000 records of the sample buffer could not be read and are left out here --,\r");
        // The date noted at sample 0 holds until another entry follows, so it still covers sample
        // 1000.
        QVERIFY(rows[2].startsWith("2026-12-18,"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(CsvExportTest)
#include "csv_export_test.moc"
