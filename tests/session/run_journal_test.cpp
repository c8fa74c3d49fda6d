// What a run keeps on the disk while it logs: every record in BUFFER.SWP as it is logged, and the
// record of the run beside it, replaced only after the records it counts were synced. A power cut may
// keep only what was synced: at every sync point, what a start would recover of the files as they
// stood on the disk must be records that were logged, in their places, and never more.
#include "window_driver.h"

#include "datalog/run_recovery.h"
#include "session/logging_session.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vantrel;

namespace {

ParsedRunRecord runRecordIn(const QString &dir)
{
    return parseRunRecord(fileBytes(QDir(dir).filePath(QLatin1String(kRunRecordFileName))));
}

}  // namespace

class RunJournalTest : public QObject {
    Q_OBJECT
private slots:
    void recordsReachTheFileAsLogged()
    {
        WindowRig rig;
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        const QString bufferFile = rig.dir.filePath(QLatin1String(kBufferFileName));
        QCOMPARE(runRecordIn(rig.dir.path()).state, RunRecordState::Valid);
        QVERIFY(!runRecordIn(rig.dir.path()).record.endedCleanly);
        for (int i = 0; i < 1500; ++i) {
            logOneSample(rig, log);
            // Nothing of a logged sample is left in memory alone: a kill now would find it in the file.
            if (i % 97 == 0 || i == 999)
                QCOMPARE(fileBytes(bufferFile), expectedFile(log, 0, log.size()));
        }
        const ParsedRunRecord running = runRecordIn(rig.dir.path());
        QCOMPARE(running.state, RunRecordState::Valid);
        QVERIFY(!running.record.endedCleanly);
        // At 1 s a minute is 60 samples: the record is at most that far behind, never ahead.
        QVERIFY2(running.record.samples <= 1500 && running.record.samples > 1500 - 60,
                 qPrintable(QString::number(running.record.samples)));
        // A sync at the block and about one a minute: none per sample.
        const int syncs = rig.window->session().journal()->syncs();
        QVERIFY2(syncs < 2 * (1 + 1500 / 60 + 2), qPrintable(QString::number(syncs)));

        rig.window->STOP_ACQUISITION();
        const ParsedRunRecord stopped = runRecordIn(rig.dir.path());
        QVERIFY(stopped.record.endedCleanly);
        QCOMPARE(stopped.record.samples, 1500);
        QCOMPARE(stopped.record.dates.size(), std::size_t(1));
        QCOMPARE(stopped.record.dates[0].date, QDate(2026, 12, 18));
    }

    // A new buffer cuts the file first: records left from an older, longer run must never be taken
    // up as this run's.
    void newBufferCutsTheLeftOvers()
    {
        WindowRig rig;
        const QString bufferFile = rig.dir.filePath(QLatin1String(kBufferFileName));
        QFile old(bufferFile);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(QByteArray(40000, '\x07')) == 40000);
        old.close();
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        logSamples(rig, log, 10);
        QCOMPARE(fileBytes(bufferFile), expectedFile(log, 0, 10));
    }

    void powerCutAtEverySyncPoint_data()
    {
        QTest::addColumn<int>("periodMs");
        QTest::addColumn<int>("samples");
        QTest::newRow("1 s") << 1000 << 2300;
        QTest::newRow("60 s") << 60000 << 150;
    }
    void powerCutAtEverySyncPoint()
    {
        QFETCH(int, periodMs);
        QFETCH(int, samples);
        WindowRig rig;
        rig.window->chooseRate(periodMs);
        QTemporaryDir disk;  // what the disk holds: each file as it was at its last sync
        RunJournal &journal = *rig.window->session().journal();
        ExpectedLog log;
        int cuts = 0;
        journal.afterSync = [&](const QString &file) {
            const QString copy = QDir(disk.path()).filePath(QFileInfo(file).fileName());
            QFile::remove(copy);
            QVERIFY(QFile::copy(file, copy));
            // A power cut right here: the records on the disk and the record as last replaced.
            const QByteArray bytes = fileBytes(QDir(disk.path()).filePath(QLatin1String(kBufferFileName)));
            const bool haveBuffer = QFile::exists(QDir(disk.path()).filePath(QLatin1String(kBufferFileName)));
            const RunRecovery plan = planRecovery(runRecordIn(disk.path()), haveBuffer ? &bytes : nullptr);
            QVERIFY(plan.recovered <= qint64(log.size()));
            QCOMPARE(bytes.left(plan.recovered * kRecordBytes), expectedFile(log, 0, std::size_t(plan.recovered)));
            QCOMPARE(plan.lost, 0);
            ++cuts;
        };
        rig.window->START_ACQUISITION();
        for (int i = 0; i < samples; ++i) {
            const ExpectedSample s = ExpectedSample::number(qint64(log.size()), int(rig.clock.secondsSinceMidnight()));
            rig.send(s.display());
            log.push_back(s);
            rig.window->sampleTimerTickForTest();
            rig.clock.advance(periodMs / 1000.0);
        }
        rig.window->STOP_ACQUISITION();
        QVERIFY(cuts > 2);
        // After the last sync, the disk holds the whole run.
        const QByteArray bytes = fileBytes(QDir(disk.path()).filePath(QLatin1String(kBufferFileName)));
        QCOMPARE(bytes, expectedFile(log, 0, log.size()));
    }
};

QTEST_MAIN(RunJournalTest)
#include "run_journal_test.moc"
