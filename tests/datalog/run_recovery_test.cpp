// What a start takes up of a run left behind: the record of the run beside what the buffer file holds.
// Only records the file holds whole and written are ever taken; the record may lag behind the file,
// never the other way round.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "buffer_fixture.h"
#include "datalog/block_source.h"
#include "datalog/run_recovery.h"
#include "datalog/sample_text.h"
#include "fifo_guard.h"

using namespace vantrel;

namespace {

const QDate kDay(2026, 12, 18);

QByteArray recordOf(qint64 samples, bool ended, std::vector<SampleDateEntry> dates = {{0, kDay}})
{
    RunRecord r;
    r.samples = samples;
    r.periodMs = 1000;
    r.endedCleanly = ended;
    r.dates = std::move(dates);
    return encodeRunRecord(r);
}

}  // namespace

class RunRecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void recordRoundTrip()
    {
        RunRecord r;
        r.samples = 123456;
        r.periodMs = 60000;
        r.dates = {{0, kDay}, {50400, kDay.addDays(1)}};
        const ParsedRunRecord back = parseRunRecord(encodeRunRecord(r));
        QCOMPARE(back.state, RunRecordState::Valid);
        QCOMPARE(back.version, kRunRecordVersion);
        QCOMPARE(back.record.samples, r.samples);
        QCOMPARE(back.record.periodMs, r.periodMs);
        QVERIFY(!back.record.endedCleanly);
        QCOMPARE(back.record.dates.size(), std::size_t(2));
        QCOMPARE(back.record.dates[1].sample, 50400);
        QCOMPARE(back.record.dates[1].date, kDay.addDays(1));
    }

    // Each date keeps its UTC offset, known or not; a record of the first version, which had none,
    // is read with its dates and no offsets.
    void recordKeepsTheOffsets()
    {
        RunRecord r;
        r.samples = 10;
        r.dates = {{0, kDay, 7200}, {3, kDay, 3600}, {5, kDay.addDays(1), std::nullopt}, {7, kDay.addDays(2), -18000}};
        const QByteArray bytes = encodeRunRecord(r);
        QVERIFY(bytes.contains("\ndate 3 " + kDay.toString(Qt::ISODate).toLatin1() + " 3600\n"));
        const ParsedRunRecord back = parseRunRecord(bytes);
        QCOMPARE(back.state, RunRecordState::Valid);
        QCOMPARE(back.record.dates.size(), r.dates.size());
        for (std::size_t i = 0; i < r.dates.size(); ++i)
            QCOMPARE(back.record.dates[i].utcOffset, r.dates[i].utcOffset);

        const ParsedRunRecord first = parseRunRecord(encodeRunRecord(r, 1));
        QCOMPARE(first.state, RunRecordState::Valid);
        QCOMPARE(first.version, 1);
        QCOMPARE(first.record.dates.size(), r.dates.size());
        QCOMPARE(first.record.dates[1].date, kDay);
        QVERIFY(!first.record.dates[1].utcOffset);
    }

    void plan_data()
    {
        QTest::addColumn<QByteArray>("runRecord");
        QTest::addColumn<int>("bufferRecords");  // -1: no buffer file
        QTest::addColumn<int>("blankAt");        // a zeroed record there; -1: none
        QTest::addColumn<int>("extraBytes");     // a record cut off at the end of the file
        QTest::addColumn<bool>("leftBehind");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("recovered");
        QTest::addColumn<int>("lost");
        QTest::addColumn<QString>("problem");

        QByteArray damaged = recordOf(1500, false);
        damaged[damaged.indexOf("1500")] = '7';
        RunRecord left;
        left.samples = 1500;
        const QByteArray newer = encodeRunRecord(left, kRunRecordVersion + 1);

        QTest::newRow("no record: an older program's buffer")
            << QByteArray() << 500 << -1 << 0 << false << 0 << 0 << 0 << "";
        // A newer version's run is not known to have ended, and the first Start would empty its buffer.
        QTest::newRow("a newer version's run: the written records, no dates")
            << newer << 1500 << -1 << 0 << true << 1500 << 1500 << 0
            << "the record of the run is from a newer version, so the dates of the samples are not known";
        QTest::newRow("ended cleanly") << recordOf(1500, true) << 1500 << -1 << 0 << false << 0 << 0 << 0 << "";
        QTest::newRow("cut off, file as counted")
            << recordOf(1500, false) << 1500 << -1 << 0 << true << 1500 << 1500 << 0 << "";
        QTest::newRow("cut off, records logged after the record")
            << recordOf(1000, false) << 1742 << -1 << 0 << true << 1742 << 1742 << 0 << "";
        QTest::newRow("a record cut in half at the end is no record")
            << recordOf(1000, false) << 1742 << -1 << 5 << true << 1742 << 1742 << 0 << "";
        QTest::newRow("buffer cut short") << recordOf(1500, false) << 1200 << -1 << 3 << true << 1200 << 1200 << 300
                                          << "the buffer file is shorter than the run";
        // A hole keeps its place among the taken records, and every sample after it is taken up.
        QTest::newRow("a blank inside the counted records") << recordOf(1500, false) << 1500 << 700 << 0 << true << 1500
                                                            << 1499 << 1 << "part of the buffer file is blank";
        QTest::newRow("a blank after the counted records, samples after it")
            << recordOf(1000, false) << 1500 << 1100 << 0 << true << 1500 << 1499 << 1
            << "part of the buffer file is blank";
        QTest::newRow("a blank as the last record past the counted ones is not known to be lost")
            << recordOf(1000, false) << 1500 << 1499 << 0 << true << 1499 << 1499 << 0 << "";
        QTest::newRow("a blank as the last counted record") << recordOf(1500, false) << 1500 << 1499 << 0 << true
                                                            << 1499 << 1499 << 1 << "part of the buffer file is blank";
        QTest::newRow("a blank as the first record") << recordOf(1500, false) << 1500 << 0 << 0 << true << 1500 << 1499
                                                     << 1 << "part of the buffer file is blank";
        QTest::newRow("cut short, and a blank before the cut")
            << recordOf(1500, false) << 1200 << 300 << 0 << true << 1200 << 1199 << 301
            << "the buffer file is shorter than the run, and part of it is blank";
        QTest::newRow("record without a buffer")
            << recordOf(1500, false) << -1 << -1 << 0 << true << 0 << 0 << 1500 << "the buffer file is missing";
        QTest::newRow("record with an empty buffer file")
            << recordOf(1500, false) << 0 << -1 << 0 << true << 0 << 0 << 1500 << "the buffer file is missing";
        QTest::newRow("buffer without a record") << QByteArray() << 1500 << -1 << 0 << false << 0 << 0 << 0 << "";
        QTest::newRow("damaged record: the written records, no dates")
            << damaged << 1500 << -1 << 0 << true << 1500 << 1500 << 0
            << "the record of the run is damaged, so the dates of the samples are not known";
        // Without a record, a hole is still seen by the samples after it.
        QTest::newRow("record cut short is damaged, a blank in the buffer")
            << recordOf(1500, false).left(30) << 1500 << 900 << 0 << true << 1500 << 1499 << 1
            << "part of the buffer file is blank";
        QTest::newRow("not a record at all")
            << QByteArray("\x00\x01garbage", 9) << -1 << -1 << 0 << true << 0 << 0 << 0
            << "the record of the run is damaged, so the dates of the samples are not known";
        QTest::newRow("a run that logged nothing") << recordOf(0, false) << 0 << -1 << 0 << true << 0 << 0 << 0 << "";
        QTest::newRow("a run that logged nothing, no buffer")
            << recordOf(0, false) << -1 << -1 << 0 << true << 0 << 0 << 0 << "";
        QTest::newRow("counted beyond the capacity")
            << recordOf(500000, false) << 432000 << -1 << 0 << true << 432000 << 432000 << 0 << "";
    }
    void plan()
    {
        QFETCH(QByteArray, runRecord);
        QFETCH(int, bufferRecords);
        QFETCH(int, blankAt);
        QFETCH(int, extraBytes);
        QByteArray buffer = bufferRecords >= 0 ? recordBytes(0, bufferRecords) : QByteArray();
        if (blankAt >= 0)
            buffer.replace(blankAt * kRecordBytes, kRecordBytes, QByteArray(kRecordBytes, '\0'));
        if (bufferRecords >= 0)
            buffer += recordBytes(bufferRecords, bufferRecords + 1).left(extraBytes);

        const RunRecovery plan = planRecovery(parseRunRecord(runRecord), bufferRecords >= 0 ? &buffer : nullptr);
        QTEST(plan.leftBehind, "leftBehind");
        QTEST(int(plan.taken), "taken");
        QTEST(int(plan.recovered), "recovered");
        QTEST(int(plan.lost), "lost");
        QTEST(plan.problem, "problem");
        QCOMPARE(plan.record.samples, plan.taken);
        for (const SampleDateEntry &e : plan.record.dates)
            QVERIFY(e.sample < plan.taken);
    }

    // BUFFER.SWP damaged from outside (cut short while the run went on writing past the cut, a block
    // zeroed, cut short after a kill, records zeroed here and there): every sample that can still be read
    // is taken up at its number, the data log's walk hands each of them on and marks the rest, and the
    // user is told how many were lost and where.
    void damagedFileOffersEverySample_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("recovered");
        QTest::addColumn<int>("lost");
        QTest::addColumn<QString>("shortfall");

        QTest::newRow("cut short while the run went on")
            << "truncated during the run" << 2200 << 400
            << "400 samples of the run could not be recovered: part of the buffer file is blank (samples 601 to "
               "1000, between 2026-12-18 12:09:59 AM and 2026-12-18 12:16:40 AM).";
        QTest::newRow("a block zeroed")
            << "block zeroed" << 1500 << 1000
            << "1000 samples of the run could not be recovered: part of the buffer file is blank (samples 1001 to "
               "2000, between 2026-12-18 12:16:39 AM and 2026-12-18 12:33:20 AM).";
        QTest::newRow("cut short after the kill")
            << "truncated after the kill" << 1234 << 1266
            << "1266 samples of the run could not be recovered: the buffer file is shorter than the run (samples "
               "1235 to 2500, after 2026-12-18 12:20:33 AM).";
        QTest::newRow("the first records zeroed")
            << "head zeroed" << 2400 << 100
            << "100 samples of the run could not be recovered: part of the buffer file is blank (samples 1 to 100, "
               "before 2026-12-18 12:01:40 AM).";
        QTest::newRow("records zeroed in five places")
            << "five records zeroed" << 2495 << 5
            << "5 samples of the run could not be recovered: part of the buffer file is blank (sample 11, between "
               "2026-12-18 12:00:09 AM and 2026-12-18 12:00:11 AM; sample 1001, between 2026-12-18 12:16:39 AM and "
               "2026-12-18 12:16:41 AM; sample 1501, between 2026-12-18 12:24:59 AM and 2026-12-18 12:25:01 AM; "
               "and 2 other places).";
    }
    void damagedFileOffersEverySample()
    {
        QFETCH(QString, damage);
        LoggedBuffer run(damage == u"truncated during the run" ? 1500 : 2500);
        const QString path = run.buffer.filePath;
        const QByteArray name = QFile::encodeName(path);
        const auto zero = [&](qint64 first, qint64 count) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(first * kRecordBytes));
            QCOMPARE(file.write(QByteArray(count * kRecordBytes, '\0')), count * kRecordBytes);
        };
        qint64 logged = 2500;
        if (damage == u"truncated during the run") {
            // The run holds its file open and writes each record at its place: past the cut, a hole up to
            // the current block, which is written again whole when it completes.
            QCOMPARE(::truncate(name.constData(), 600 * kRecordBytes), 0);
            QVERIFY(logSamples(run.buffer, 1500, 2600));
            logged = 2600;
        } else if (damage == u"block zeroed") {
            zero(1000, 1000);
        } else if (damage == u"truncated after the kill") {
            QCOMPARE(::truncate(name.constData(), 1234 * kRecordBytes + 3), 0);
        } else if (damage == u"head zeroed") {
            zero(0, 100);
        } else {
            for (const qint64 n : {10, 1000, 1500, 2000, 2498})
                zero(n, 1);
        }
        run.buffer.file.close();

        const RunFiles files = readRunFiles(path);
        const RunRecovery plan = planRecovery(parseRunRecord(recordOf(logged, false)), &files.bufferBytes);
        QTEST(int(plan.recovered), "recovered");
        QTEST(int(plan.lost), "lost");
        QTEST(recoveryShortfall(plan), "shortfall");

        SampleBuffer buffer;
        buffer.filePath = path;
        restoreBuffer(buffer, plan, files.bufferBytes);
        QVERIFY(buffer.file.open(path).ok);
        QCOMPARE(buffer.samplesLogged(), plan.taken);
        qint64 taken = 0;
        qint64 skipped = 0;
        const Outcome walked = forEachLoggedBlock(
            buffer,
            [&](qint64 first, const SampleRecord *records, int count) {
                for (int i = 0; i < count; ++i)
                    if (records[i] != recordForSample(first + i))
                        return Outcome::failure(QStringLiteral("sample %1 out of place").arg(first + i));
                taken += count;
                return Outcome::success();
            },
            [&](qint64, qint64 count) {
                skipped += count;
                return Outcome::success();
            });
        QVERIFY2(walked.ok, qPrintable(walked.message));
        QCOMPARE(taken, plan.recovered);
        QCOMPARE(skipped, plan.taken - plan.recovered);
        // The question names the first and the last sample that could be read.
        const qint64 first = damage == u"head zeroed" ? 100 : 0;
        QVERIFY(recoveryQuestion(plan, files.bufferBytes)
                    .contains(QStringLiteral(" from 2026-12-18 %1 to ").arg(RECORD_TIME_TEXT(recordForSample(first)))));
    }

    // Without a valid record, the samples after a hole are still taken, and the loss and the unknown
    // dates are both told.
    void undatedRunWithAHole()
    {
        QByteArray bytes = recordBytes(0, 1500);
        bytes.replace(900 * kRecordBytes, kRecordBytes, QByteArray(kRecordBytes, '\0'));
        const RunRecovery plan = planRecovery(parseRunRecord(recordOf(1500, false).left(30)), &bytes);
        QCOMPARE(plan.recovered, 1499);
        QCOMPARE(recoveryShortfall(plan),
                 QStringLiteral("1 sample of the run could not be recovered: part of the buffer file is blank (sample "
                                "901, between %1 and %2). Note: the record of the run is damaged, so the dates of the "
                                "samples are not known.")
                     .arg(RECORD_TIME_TEXT(recordForSample(899)), RECORD_TIME_TEXT(recordForSample(901))));
    }

    // Something at the record's name that no record can be read from, put there during a run (the run
    // could not keep its record since, and says so) or before a start: what the buffer holds written is
    // offered, without dates, instead of being emptied by the first Start as an older program's buffer is.
    void recordNameHoldsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a named pipe") << "fifo";
        QTest::newRow("a link to nothing") << "dangling";
        QTest::newRow("a link to a device") << "device";
    }
    void recordNameHoldsNoFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString bufferFile = dir.filePath(QLatin1String(kBufferFileName));
        const QString recordFile = dir.filePath(QLatin1String(kRunRecordFileName));
        const QByteArray written = recordBytes(0, 700);
        QFile buffer(bufferFile);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && buffer.write(written) == written.size());
        buffer.close();
        const QByteArray name = QFile::encodeName(recordFile);
        if (kind == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(QLatin1String(kRunRecordFileName)));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        else
            QCOMPARE(::symlink(kind == u"device" ? "/dev/zero" : "nothing here", name.constData()), 0);
        FifoGuard guard(recordFile);

        const RunFiles files = readRunFiles(bufferFile);
        QCOMPARE(files.record.state, RunRecordState::Unreadable);
        const RunRecovery plan = planRecovery(files.record, &files.bufferBytes);
        QVERIFY(plan.leftBehind);
        QCOMPARE(plan.recovered, 700);
        QCOMPARE(plan.lost, 0);
        QCOMPARE(plan.problem,
                 QStringLiteral("the record of the run cannot be read, so the dates of the samples are not known"));
        QVERIFY(plan.record.dates.empty());
        // Nothing at the name is no record at all: an older program's buffer.
        QVERIFY(kind != u"folder" || QDir(dir.path()).rmdir(QLatin1String(kRunRecordFileName)));
        QVERIFY(kind == u"folder" || QFile::remove(recordFile));
        QCOMPARE(readRunFiles(bufferFile).record.state, RunRecordState::Missing);
    }

    // Records past the counted ones (the record could not keep up: a kill, a full disk) take the record's
    // last date, and the next one where their times step back by half a day: a midnight it did not get
    // to name. A clock set back by an hour keeps the date.
    void tailDatedFromTheRecord()
    {
        const QByteArray acrossMidnight = recordBytes(0, 86500);
        const RunRecovery midnight = planRecovery(parseRunRecord(recordOf(86000, false)), &acrossMidnight);
        QCOMPARE(midnight.recovered, 86500);
        SampleBuffer buffer;
        restoreBuffer(buffer, midnight, acrossMidnight);
        QCOMPARE(buffer.dates.dateOf(86399), kDay);
        QCOMPARE(buffer.dates.dateOf(86400), kDay.addDays(1));
        QCOMPARE(buffer.dates.dateOf(86499), kDay.addDays(1));

        QByteArray setBack = recordBytes(7200, 7300);  // 02:00:00 on
        const SampleRecord oneAm = recordForSample(3600);
        for (int n = 50; n < 100; ++n)
            setBack[n * kRecordBytes] = char(oneAm.bytes[0]);  // the hour of 01:..
        const RunRecovery plan = planRecovery(parseRunRecord(recordOf(10, false)), &setBack);
        QCOMPARE(plan.recovered, 100);
        QCOMPARE(plan.lost, 0);
        QCOMPARE(plan.record.dates.size(), std::size_t(1));

        // A hole has no time: the step is taken from the sample before it to the one after it, so a
        // midnight within a hole is seen and a hole of zeros (00:00:00) is no midnight.
        QByteArray holed = acrossMidnight;
        holed.replace(86390 * kRecordBytes, 20 * kRecordBytes, QByteArray(20 * kRecordBytes, '\0'));
        const RunRecovery acrossHole = planRecovery(parseRunRecord(recordOf(86000, false)), &holed);
        QCOMPARE(acrossHole.recovered, 86480);
        restoreBuffer(buffer, acrossHole, holed);
        QCOMPARE(buffer.dates.dateOf(86389), kDay);
        QCOMPARE(buffer.dates.dateOf(86410), kDay.addDays(1));
        QByteArray evening = recordBytes(80000, 80100);
        evening.replace(50 * kRecordBytes, kRecordBytes, QByteArray(kRecordBytes, '\0'));
        const RunRecovery hole = planRecovery(parseRunRecord(recordOf(10, false)), &evening);
        QCOMPARE(hole.recovered, 99);
        QCOMPARE(hole.record.dates.size(), std::size_t(1));

        const QByteArray first = recordBytes(0, 5);
        const RunRecovery undated = planRecovery(parseRunRecord(recordOf(0, false, {})), &first);
        QCOMPARE(undated.recovered, 5);
        QCOMPARE(undated.problem,
                 QStringLiteral("the record of the run names no date, so the dates of the samples are not known"));
    }

    // The buffer as a Stop leaves it: counters, the current block from the file, dates past midnight.
    void restoredAsAfterAStop()
    {
        const QByteArray bytes = recordBytes(0, 2345);
        const QByteArray record = recordOf(2000, false, {{0, kDay}, {2100, kDay.addDays(1)}});
        const RunRecovery plan = planRecovery(parseRunRecord(record), &bytes);
        QCOMPARE(plan.recovered, 2345);
        SampleBuffer buffer;
        restoreBuffer(buffer, plan, bytes);
        QCOMPARE(buffer.BLOCK_COUNT, 2);
        QCOMPARE(buffer.BLOCK_POS, 346);
        QVERIFY(!buffer.BUFFER_FULL);
        QCOMPARE(buffer.BLOCK_RECORDS[0], recordForSample(2000));
        QCOMPARE(buffer.BLOCK_RECORDS[344], recordForSample(2344));
        QCOMPARE(buffer.BLOCK_RECORDS[345], SampleRecord{});
        QCOMPARE(buffer.dates.dateOf(2099), kDay);
        QCOMPARE(buffer.dates.dateOf(2344), kDay.addDays(1));
        QCOMPARE(recoveryQuestion(plan, bytes),
                 QStringLiteral("The last run did not end: 2345 samples from 2026-12-18 ")
                     + RECORD_TIME_TEXT(recordForSample(0)) + QStringLiteral(" to 2026-12-19 ")
                     + RECORD_TIME_TEXT(recordForSample(2344))
                     + QStringLiteral(" are in the sample buffer. Recover them?"));

        const QByteArray full = recordBytes(0, kBufferSamples);
        const RunRecovery all = planRecovery(parseRunRecord(recordOf(kBufferSamples, false)), &full);
        restoreBuffer(buffer, all, full);
        QCOMPARE(buffer.BLOCK_COUNT, kBufferBlocks);
        QCOMPARE(buffer.BLOCK_POS, 1);
        QVERIFY(buffer.BUFFER_FULL);
    }
};

QTEST_GUILESS_MAIN(RunRecoveryTest)
#include "run_recovery_test.moc"
