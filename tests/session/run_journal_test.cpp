// What a run keeps on the disk while it logs: every record in BUFFER.SWP as it is logged, and the
// record of the run beside it, replaced only after the records it counts were synced. A power cut may
// keep only what was synced: at every sync point, what a start would recover of the files as they
// stood on the disk must be records that were logged, in their places, and never more.
#include "file_faults.h"
#include "left_over.h"
#include "window_driver.h"

#include "datalog/run_recovery.h"
#include "graph/widgets/graph_widget.h"
#include "session/logging_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <optional>

using namespace vantrel;

namespace {

ParsedRunRecord runRecordIn(const QString &dir)
{
    return parseRunRecord(fileBytes(QDir(dir).filePath(QLatin1String(kRunRecordFileName))));
}

// What a kill leaves: the files as the killed copy had written them, in a folder a new copy starts in.
void copyRunFiles(const QString &from, const QString &to)
{
    for (const char *name : {kBufferFileName, kRunRecordFileName}) {
        QFile::remove(QDir(to).filePath(QLatin1String(name)));
        QVERIFY(QFile::copy(QDir(from).filePath(QLatin1String(name)), QDir(to).filePath(QLatin1String(name))));
    }
}

void startWindow(WindowRig &rig)
{
    rig.window = std::make_unique<MainWindow>(rig.dir.path(), &rig.link, &rig.dialogs, &rig.clock);
}

// A copy that logged `count` samples in `killed` and was killed; `rig`'s window starts in what it
// left, answering the question with `answer`.
void startAfterKill(WindowRig &killed, ExpectedLog &log, qint64 count, WindowRig &rig, MessageAnswer answer)
{
    killed.window->START_ACQUISITION();
    logSamples(killed, log, count);
    copyRunFiles(killed.dir.path(), rig.dir.path());
    rig.dialogs.answers = {answer};
    startWindow(rig);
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

        // Stopped, the samples are still to be taken up after a crash; the exit ends the run.
        rig.window->STOP_ACQUISITION();
        const ParsedRunRecord stopped = runRecordIn(rig.dir.path());
        QVERIFY(!stopped.record.endedCleanly);
        QCOMPARE(stopped.record.samples, 1500);
        rig.window->endWithoutAsking();
        QVERIFY(runRecordIn(rig.dir.path()).record.endedCleanly);
        QCOMPARE(runRecordIn(rig.dir.path()).record.samples, 1500);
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

    // BUFFER.SWP removed or replaced from outside in the middle of a block: within a minute every
    // sample is at the name again, the current block's too, and the user is told once; something that
    // cannot be replaced there (a folder) is told as well, and logging goes on.
    void bufferGoneFromItsNameIsPutBack_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("removed") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void bufferGoneFromItsNameIsPutBack()
    {
        QFETCH(bool, folder);
        WindowRig rig;
        ExpectedLog log;
        const QString bufferFile = rig.dir.filePath(QLatin1String(kBufferFileName));
        rig.window->START_ACQUISITION();
        logSamples(rig, log, 1234);
        QVERIFY(QFile::remove(bufferFile));
        if (folder)
            QVERIFY(QDir(rig.dir.path()).mkdir(QLatin1String(kBufferFileName)));
        logSamples(rig, log, 61);
        QCOMPARE(rig.dialogs.messages.size(), 1);
        const MessageRequest &told = rig.dialogs.messages.first();
        if (folder) {
            QVERIFY2(told.text.startsWith(QStringLiteral("Cannot keep the record of the run in ")),
                     qPrintable(told.text));
            QVERIFY(told.text.contains(QStringLiteral("was removed or replaced during the run")));
            QVERIFY(QFileInfo(bufferFile).isDir());
        } else {
            QVERIFY2(told.text.contains(QStringLiteral("no sample was lost")), qPrintable(told.text));
            QCOMPARE(fileBytes(bufferFile), expectedFile(log, 0, log.size()));
        }
        logSamples(rig, log, 100);
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.window->sampleBuffer().samplesLogged(), 1395);
    }

    // A box that a sample's checkpoint brings up while the run goes on (a folder where the record of the
    // run belongs) waits for the user, perhaps for days on an unattended bench. The samples must not
    // wait with it: the sampling timer whose tick brought it up has to go on ticking while it is open.
    void boxFromTheTickLetsTheRunGoOn()
    {
        WindowRig rig;
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        logSamples(rig, log, 3);
        const QString recordFile = rig.dir.filePath(QLatin1String(kRunRecordFileName));
        QVERIFY(QFile::remove(recordFile));
        QVERIFY(QDir(rig.dir.path()).mkdir(QLatin1String(kRunRecordFileName)));
        // Up to the last sample before the minute's checkpoint (the first sample's new date had one) by
        // hand; the checkpoint's own sample comes from the window's timer, as it does in a run.
        logSamples(rig, log, 1 + kJournalSyncMs / 1000 - 1 - 3);
        const SampleBuffer &buffer = rig.window->sampleBuffer();
        qint64 sent = log.size();
        const auto sendNext = [&] { rig.send(ExpectedSample::number(sent++, rig.clock.secondsOfDay()).display()); };
        qint64 whileOpen = -1;
        rig.dialogs.whileOpen = [&] {
            const qint64 before = buffer.samplesLogged();
            for (int i = 0; i < 3; ++i) {
                rig.clock.advance(1);
                sendNext();
                QTest::qWait(150);
            }
            whileOpen = buffer.samplesLogged() - before;
        };
        auto *timer = rig.window->findChild<QTimer *>(QStringLiteral("SAMPLE_TIMER"));
        QVERIFY(timer);
        sendNext();
        timer->start(5);
        QTRY_VERIFY(!rig.dialogs.messages.isEmpty());
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY2(rig.dialogs.messages.first().text.startsWith(QStringLiteral("Cannot keep the record of the run in ")),
                 qPrintable(rig.dialogs.messages.first().text));
        QCOMPARE(whileOpen, 3);
    }

    // Something that is no record at BUFFER.RUN, and no sample in the buffer: nothing to offer, and the
    // record that cannot be kept is told once, at Start, when samples are about to depend on it.
    void recordThatCannotBeKeptIsToldAtStart()
    {
        WindowRig rig;
        rig.window.reset();
        QVERIFY(QDir(rig.dir.path()).mkdir(QLatin1String(kRunRecordFileName)));
        startWindow(rig);
        QVERIFY2(rig.dialogs.messages.isEmpty(), qPrintable(rig.dialogs.texts().join(u'|')));
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        logSamples(rig, log, 3);
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY2(rig.dialogs.messages.first().text.startsWith(QStringLiteral("Cannot keep the record of the run in ")),
                 qPrintable(rig.dialogs.messages.first().text));
    }

    // A record that counts samples the buffer file does not hold: told once, in words that fit the count.
    void nothingRecoveredIsTold_data()
    {
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("told");
        QTest::newRow("one sample") << 1
                                    << "The 1 sample of the last run could not be recovered: the buffer file is "
                                       "missing.";
        QTest::newRow("several") << 40
                                 << "None of the 40 samples of the last run could be recovered: the buffer file is "
                                    "missing.";
    }
    void nothingRecoveredIsTold()
    {
        QFETCH(int, counted);
        QFETCH(QString, told);
        WindowRig rig;
        rig.window.reset();
        RunRecord record;
        record.samples = counted;
        record.dates = {{0, rig.clock.date()}};
        QFile file(rig.dir.filePath(QLatin1String(kRunRecordFileName)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(encodeRunRecord(record)) > 0);
        file.close();
        startWindow(rig);
        QCOMPARE(rig.dialogs.texts(), QStringList{told});
        rig.window.reset();
        startWindow(rig);
        QCOMPARE(rig.dialogs.texts(), QStringList{told});
    }

    // A copy killed in the middle of its third block; the next start offers the run back, and Yes
    // leaves the buffer as a Stop would: log pages, the unsaved count, Save As, and Start goes on.
    void runLeftBehindIsOfferedBack()
    {
        WindowRig killed;
        ExpectedLog log;
        killed.clock.advance(86400 - 9 * 3600 - 1000);  // the run passes midnight
        WindowRig rig;
        startAfterKill(killed, log, 2345, rig, MessageAnswer::Yes);

        QCOMPARE(rig.dialogs.messages.size(), 1);
        const MessageRequest &asked = rig.dialogs.messages.first();
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.defaultAnswer, MessageAnswer::Yes);
        QCOMPARE(asked.unattendedAnswer, MessageAnswer::Yes);  // No would give the samples up
        QCOMPARE(asked.text, QStringLiteral("The last run did not end: 2345 samples from 2026-12-18 11:43:20 PM to "
                                            "2026-12-19 12:22:24 AM are in the sample buffer. Recover them?"));
        QVERIFY(asked.informative.isEmpty());
        const SampleBuffer &buffer = rig.window->sampleBuffer();
        QCOMPARE(buffer.samplesLogged(), 2345);
        QCOMPARE(buffer.dates.dateOf(0), QDate(2026, 12, 18));
        QCOMPARE(buffer.dates.dateOf(2344), QDate(2026, 12, 19));
        // Taken up as after a Stop: a crash now would offer them again.
        const ParsedRunRecord taken = runRecordIn(rig.dir.path());
        QVERIFY(!taken.record.endedCleanly);
        QCOMPARE(taken.record.samples, 2345);
        // The graph as it stood at the kill: the same points, the newest last, each at its time.
        const auto &graphBefore = *killed.widget<GraphWidget>("GRAPH_CWGraph");
        const auto &graphAfter = *rig.widget<GraphWidget>("GRAPH_CWGraph");
        QCOMPARE(graphAfter.pointCount(), graphBefore.pointCount());
        QVERIFY(graphAfter.pointCount() > 0);
        for (int i : {0, graphBefore.pointCount() / 2, graphBefore.pointCount() - 1}) {
            QCOMPARE(graphAfter.pointValue(i), graphBefore.pointValue(i));
            QCOMPARE(graphAfter.pointStamps().at(i), graphBefore.pointStamps().at(i));
        }
        QCOMPARE(graphAfter.axisCaption(GraphAxis::Y), graphBefore.axisCaption(GraphAxis::Y));
        // The live page holds the current block; the pages above it come back from the file.
        auto *logText = rig.widget<QPlainTextEdit>("DATA_LOG_TXT");
        QCOMPARE(logText->toPlainText().count(QLatin1Char('\n')), 345);
        QVERIFY(rig.button("CMD_PAGEUP")->isEnabled());
        rig.window->onPageUp();
        QCOMPARE(logText->toPlainText().count(QLatin1Char('\n')), 1000);
        // Every recovered sample is unsaved until a save holds it.
        rig.dialogs.answers = {MessageAnswer::No};
        rig.window->close();
        QVERIFY(rig.dialogs.messages.last().informative.contains(QStringLiteral("2345")));
        const QString saved = rig.dir.filePath(QStringLiteral("run.txt"));
        saveAs(rig, saved);
        QCOMPARE(fileBytes(saved), expectedExport(log));

        // Start goes on after them.
        rig.clock = killed.clock;
        rig.window->START_ACQUISITION();
        logSamples(rig, log, 10);
        QCOMPARE(rig.window->sampleBuffer().samplesLogged(), 2355);
        QCOMPARE(fileBytes(rig.dir.filePath(QLatin1String(kBufferFileName))), expectedFile(log, 0, log.size()));
    }

    void answeredNoGivesThemUp()
    {
        WindowRig killed, rig;
        ExpectedLog log;
        startAfterKill(killed, log, 30, rig, MessageAnswer::No);
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.window->sampleBuffer().samplesLogged(), 0);
        // Asked once: the next start finds nothing left behind.
        rig.dialogs.messages.clear();
        startWindow(rig);
        QVERIFY(rig.dialogs.messages.isEmpty());
    }

    // Taking up a run clears what a replacement of its record left when it was cut off, by the rule every
    // temporary is cleared by: one that nobody writes goes, one written in the last minute stays, as its
    // writer may be at work.
    void takingUpSparesATemporaryBeingWritten()
    {
        WindowRig killed, rig;
        ExpectedLog log;
        const QString old = rig.dir.filePath(QStringLiteral(".BUFFER.RUN.a1B2c3"));
        const QString fresh = rig.dir.filePath(QStringLiteral(".BUFFER.RUN.Zz9Yy8"));
        QVERIFY(leaveTemporary(old));
        QVERIFY(leaveTemporary(fresh, 0));
        startAfterKill(killed, log, 30, rig, MessageAnswer::Yes);
        QCOMPARE(rig.window->sampleBuffer().samplesLogged(), 30);
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(fresh));
        QCOMPARE(rig.dialogs.messages.size(), 1);  // the question alone
    }

    // A second copy in the same folder never touches the run of the copy that logs there.
    void anotherCopysRunIsLeftAlone()
    {
        WindowRig first;
        ExpectedLog log;
        first.window->START_ACQUISITION();
        logSamples(first, log, 30);
        const QByteArray record = fileBytes(first.dir.filePath(QLatin1String(kRunRecordFileName)));
        ScriptedDialogs dialogs;
        FakeSerialLink link;
        MainWindow second(first.dir.path(), &link, &dialogs, &first.clock);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(second.sampleBuffer().samplesLogged(), 0);
        QCOMPARE(fileBytes(first.dir.filePath(QLatin1String(kRunRecordFileName))), record);
        QCOMPARE(fileBytes(first.dir.filePath(QLatin1String(kBufferFileName))), expectedFile(log, 0, 30));
    }

    // Where no lock can be made at start (a full disk, a size limit), the run a kill left belongs to no
    // other copy: the start says at once why it cannot be taken up now, that its samples are still in
    // the file, and what to do, and leaves the files alone. Once there is room, the next start offers
    // the run back.
    void runThatCannotBeLockedIsToldAtStart_data()
    {
        QTest::addColumn<bool>("fullDisk");   // else: a file size limit on this process
        QTest::addColumn<bool>("staleLock");  // the killed copy's own lock is left as well
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("todo");
        QTest::newRow("a full disk") << true << false << ENOSPC
                                     << "Free some space on that disk, then start Vantrel again";
        QTest::newRow("a size limit, the killed copy's lock") << false << true << EFBIG
                                                              << "Once a file can be made in that folder, start "
                                                                 "Vantrel again";
    }
    void runThatCannotBeLockedIsToldAtStart()
    {
        QFETCH(bool, fullDisk);
        QFETCH(bool, staleLock);
        QFETCH(int, error);
        QFETCH(QString, todo);
        FullFilesystem disk;
        if (fullDisk)
            SKIP_UNLESS_MOUNTED(disk);
        QTemporaryDir own;
        const QString folder = fullDisk ? disk.path() : own.path();
        WindowRig killed;
        ExpectedLog log;
        killed.window->START_ACQUISITION();
        logSamples(killed, log, 30);
        copyRunFiles(killed.dir.path(), folder);
        const QString bufferFile = QDir(folder).filePath(QLatin1String(kBufferFileName));
        const QString recordFile = QDir(folder).filePath(QLatin1String(kRunRecordFileName));
        const QByteArray buffered = fileBytes(bufferFile), record = fileBytes(recordFile);
        if (staleLock) {
            QFile lock(QDir(folder).filePath(QLatin1String(kBufferLockFileName)));
            const QByteArray dead = "2147483646\nvantrel\n" + QSysInfo::machineHostName().toUtf8() + '\n';
            QVERIFY(lock.open(QIODevice::WriteOnly) && lock.write(dead) == dead.size());
        }
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            QVERIFY(disk.fill());
        else
            limit.emplace(8);

        FakeSerialLink link;
        ScriptedDialogs dialogs;
        auto window = std::make_unique<MainWindow>(folder, &link, &dialogs, &killed.clock);
        QCOMPARE(dialogs.messages.size(), 1);
        const MessageRequest &told = dialogs.messages.first();
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        const QString why = QStringLiteral("Cannot lock the sample buffer in %1: %2. The last run did not end: its 30 "
                                           "samples from ")
                                .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error)));
        QVERIFY2(told.text.startsWith(why), qPrintable(told.text));
        QVERIFY2(told.text.endsWith(QStringLiteral(" are still in the buffer file %1, but they cannot be recovered "
                                                   "now. %2 to recover them; a run started before that writes over "
                                                   "them.")
                                        .arg(QDir::toNativeSeparators(bufferFile), todo)),
                 qPrintable(told.text));
        QCOMPARE(window->sampleBuffer().samplesLogged(), 0);
        QCOMPARE(fileBytes(bufferFile), buffered);
        QCOMPARE(fileBytes(recordFile), record);

        if (fullDisk)
            QVERIFY(QFile::remove(disk.filePath(QStringLiteral(".filler"))));
        else
            limit.reset();
        window->endWithoutAsking();
        window.reset();
        dialogs.messages.clear();
        dialogs.answers = {MessageAnswer::Yes};
        window = std::make_unique<MainWindow>(folder, &link, &dialogs, &killed.clock);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().text.startsWith(QStringLiteral("The last run did not end: 30 samples")),
                 qPrintable(dialogs.messages.first().text));
        QCOMPARE(window->sampleBuffer().samplesLogged(), 30);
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
        journal.afterSync = nullptr;  // the copies' folder goes before the window does
        QVERIFY(cuts > 2);
        // After the last sync, the disk holds the whole run.
        const QByteArray bytes = fileBytes(QDir(disk.path()).filePath(QLatin1String(kBufferFileName)));
        QCOMPARE(bytes, expectedFile(log, 0, log.size()));
    }
};

QTEST_MAIN(RunJournalTest)
#include "run_journal_test.moc"
