// Writes that fail and files damaged under the program, through the real window: a buffer block that
// cannot be written, a disk that fills up, a save or a settings file that cannot be written, and a
// buffer file truncated, deleted or replaced by someone else.
#include "panel.h"
#include "window_driver.h"

#include "file_faults.h"

#include "datalog/page_reader.h"
#include "datalog/run_record.h"
#include "datalog/sample_buffer.h"
#include "datalog/text_export.h"
#include "graph/widgets/graph_widget.h"
#include "platform/regular_file.h"
#include "session/run_journal.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace vantrel;

namespace {

QStringList shownLines(const WindowRig &rig)
{
    QStringList lines = panel<QPlainTextEdit>(*rig.window, "DATA_LOG_TXT")->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList pageLines(const ExpectedLog &log, std::size_t from, std::size_t to, bool live = false)
{
    QStringList lines;
    for (std::size_t i = from; i < to; ++i)
        lines << (live ? log[i].liveLine() : log[i].pageLine());
    return lines;
}

// Logs until the run stops or `count` samples are in.
void logWhileRunning(WindowRig &rig, ExpectedLog &log, qint64 count)
{
    for (qint64 i = 0; i < count && rig.window->runState().RUNNING; ++i)
        logOneSample(rig, log);
}

void verifyExport(WindowRig &rig, const ExpectedLog &log, const QString &path)
{
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0 - ") + path);
    const QByteArray written = fileBytes(path);
    const QByteArray expected = expectedExport(log);
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
}

}  // namespace

class WriteFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void failedBlockWriteStopsTheRunAndLosesNothing_data()
    {
        QTest::addColumn<bool>("diskFull");  // else a folder stands where BUFFER.SWP should be
        QTest::newRow("folder in the way") << false;
        QTest::newRow("disk full mid block") << true;
    }
    void failedBlockWriteStopsTheRunAndLosesNothing()
    {
        QFETCH(bool, diskFull);
        WindowRig rig;
        MainWindow &w = *rig.window;
        const QString bufferFile = rig.dir.filePath(QStringLiteral("BUFFER.SWP"));
        // A folder in the way fails the first block write; the full disk takes the first block and
        // cuts the second 3000 bytes in.
        std::unique_ptr<FileSizeLimit> limit;
        if (diskFull)
            limit = std::make_unique<FileSizeLimit>(kBlockBytes + 3000);
        else
            QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("BUFFER.SWP")));
        const std::size_t failsAt = diskFull ? 2000 : 1000;
        ExpectedLog log;
        w.START_ACQUISITION();
        logWhileRunning(rig, log, 3000);

        QCOMPARE(log.size(), failsAt);
        QVERIFY(!w.runState().RUNNING);
        const QString reason = diskFull ? QString::fromLocal8Bit(std::strerror(EFBIG)) : notRegularFileReason();
        // A buffer file that cannot even be emptied for the run is told at Start: until the first block
        // write fails, up to 999 samples (16 hours at 60 s) would be in memory alone, lost to a crash.
        QStringList told;
        if (!diskFull)
            told << journalFailedMessage(runRecordPath(bufferFile), bufferUnusableReason(bufferFile, reason));
        told << blockWriteFailedMessage(bufferFile, reason);
        QCOMPARE(rig.dialogs.texts(), told);
        QCOMPARE(rig.dialogs.messages.first().title, QStringLiteral("Vantrel"));
        QCOMPARE(w.sampleBuffer().samplesLogged(), qint64(failsAt));
        QCOMPARE(panel<GraphWidget>(w, "GRAPH_CWGraph")->pointCount(), int(failsAt));

        // Every page, the one that did not reach the file too, is still shown whole, then exported whole.
        QCOMPARE(shownLines(rig), pageLines(log, failsAt - 1000, failsAt, true));
        for (int page = int(failsAt / 1000) - 2; page >= 0; --page) {
            w.onPageUp();
            QCOMPARE(shownLines(rig), pageLines(log, std::size_t(page) * 1000, std::size_t(page) * 1000 + 1000));
        }
        // Down to the live page, empty right after a block, and back up to the block read back.
        for (std::size_t page = 0; page < failsAt / 1000; ++page)
            w.onPageDown();
        QVERIFY(shownLines(rig).isEmpty());
        w.onPageUp();
        QCOMPARE(shownLines(rig), pageLines(log, failsAt - 1000, failsAt));
        if (diskFull)
            limit->lift();
        else
            QVERIFY(QDir(bufferFile).removeRecursively());
        const QString target = rig.dir.filePath(QStringLiteral("log.txt"));
        saveAs(rig, target);
        verifyExport(rig, log, target);

        // With the way clear again, the next block write brings the file up to date.
        w.START_ACQUISITION();
        logWhileRunning(rig, log, 1000);
        QCOMPARE(rig.dialogs.messages.size(), told.size());
        QVERIFY(w.runState().RUNNING);
        QCOMPARE(fileBytes(bufferFile), expectedFile(log, 0, failsAt + 1000));
        w.SAVE_LOG();
        verifyExport(rig, log, target);
    }

    void diskFullDuringExport()
    {
        WindowRig rig;
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        logSamples(rig, log, 2500);
        const QString target = rig.dir.filePath(QStringLiteral("log.txt"));
        {
            FileSizeLimit limit(20000);
            saveAs(rig, target);
        }
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY2(rig.dialogs.messages.first().text.contains(QDir::toNativeSeparators(target)),
                 qPrintable(rig.dialogs.messages.first().text));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0"));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files),
                 QStringList({"BUFFER.RUN", "BUFFER.SWP", "BUFFER.SWP.lock"}));

        // The name was kept: Save tries the same file again, and now every line is there.
        rig.window->SAVE_LOG();
        QCOMPARE(rig.dialogs.saves.size(), 1);
        verifyExport(rig, log, target);
    }

    // Every way a Save As can fail: one message naming the file, read with the normal pointer; the
    // caption, the run, the buffer file and whatever stood at the target stay as they were.
    void failedSaveTellsTheUserAndKeepsEverything_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("parent is a regular file") << "plain/log.txt";
        QTest::newRow("a folder of that name") << "folder";
        QTest::newRow("the buffer file itself") << "BUFFER.SWP";
        QTest::newRow("the settings file") << "DEFAULT.CFG";
        QTest::newRow("a device") << "null";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("full disk") << "full/old.txt";
        QTest::newRow("size limit") << "old.txt";
    }
    void failedSaveTellsTheUserAndKeepsEverything()
    {
        QFETCH(QString, target);
        WindowRig rig;
        FullFilesystem disk;
        QFile plain(rig.dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(::mkfifo(QFile::encodeName(rig.dir.filePath(QStringLiteral("fifo"))).constData(), 0644), 0);
        if (target == QLatin1String("null") && !makeNullDevice(rig.dir.filePath(target)))
            QSKIP("cannot make a device node here");
        QString bad = QDir(rig.dir.path()).filePath(target);
        const QByteArray old("old contents\r\n");
        if (target.startsWith(QLatin1String("full/"))) {
            SKIP_UNLESS_MOUNTED(disk);
            bad = disk.filePath(QStringLiteral("old.txt"));
        }
        if (bad.endsWith(QLatin1String("old.txt"))) {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        logSamples(rig, log, kBlockRecords + 1);  // every record is in the buffer file
        const QString bufferFile = rig.dir.filePath(QStringLiteral("BUFFER.SWP"));
        const QByteArray logged = fileBytes(bufferFile);
        QCOMPARE(logged.size(), kBlockBytes + kRecordBytes);
        const QString good = rig.dir.filePath(QStringLiteral("good.txt"));
        saveAs(rig, good);
        const QString caption = rig.window->windowTitle();
        QCOMPARE(caption, QStringLiteral("Vantrel 1.0 - ") + good);
        struct stat before {};
        const bool existed = ::stat(QFile::encodeName(bad).constData(), &before) == 0;

        bool busyWhileShown = true;
        rig.dialogs.whileOpen = [&] { busyWhileShown = QApplication::overrideCursor(); };
        rig.dialogs.answers = {MessageAnswer::Yes};  // replace what is there, where the question comes
        if (target.startsWith(QLatin1String("full/")))
            QVERIFY(disk.fill());
        {
            FileSizeLimit limit(target == QLatin1String("old.txt") ? 30 : RLIM_INFINITY);
            saveAs(rig, bad);
        }
        QVERIFY(!busyWhileShown);  // the message is read with the normal pointer
        const MessageRequest &said = rig.dialogs.messages.last();
        QCOMPARE(said.title, QStringLiteral("Vantrel"));
        QVERIFY2(said.text.startsWith(QStringLiteral("Cannot save the data log to ") + QDir::toNativeSeparators(bad)),
                 qPrintable(said.text));
        QCOMPARE(rig.window->windowTitle(), caption);
        QVERIFY(rig.window->runState().RUNNING);  // a failed save leaves the run alone
        QCOMPARE(fileBytes(bufferFile), logged);
        QVERIFY(!QFile::exists(rig.dir.filePath(QStringLiteral("DEFAULT.CFG"))));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(bad).constData(), &after) == 0, existed);
        if (existed) {
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
        }
        if (bad.endsWith(QLatin1String("old.txt"))) {
            QCOMPARE(fileBytes(bad), old);
            QCOMPARE(QDir(QFileInfo(bad).path()).entryList({QStringLiteral(".old.txt*")}, QDir::Hidden | QDir::Files),
                     QStringList());
        }
    }

    // Whatever stops the settings save, the exit goes on with no word beyond the quit question, and
    // DEFAULT.CFG is left as it was.
    void unwritableSettingsLetTheExitGoOn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("folder in the way") << "folder";
        QTest::newRow("FIFO in the way") << "fifo";
        QTest::newRow("program folder gone") << "gone";
        QTest::newRow("size limit") << "fsize";
    }
    void unwritableSettingsLetTheExitGoOn()
    {
        QFETCH(QString, how);
        WindowRig rig;
        const QString path = rig.dir.filePath(QStringLiteral("DEFAULT.CFG"));
        const QByteArray before = QByteArray::fromHex("02020202020202AABB");
        if (how == "folder")
            QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("DEFAULT.CFG")));
        else if (how == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (how == "gone")
            QVERIFY(QDir(rig.dir.path()).removeRecursively());
        else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        }
        rig.window->show();
        rig.item("COM3")->trigger();
        QSignalSpy exited(rig.window.get(), &MainWindow::exitConfirmed);
        rig.dialogs.answers = {MessageAnswer::Yes};
        {
            FileSizeLimit limit(how == "fsize" ? 5 : RLIM_INFINITY);
            rig.window->EXIT_PROGRAM();
        }
        QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Are you sure to quit?")});
        QCOMPARE(exited.count(), 1);
        QVERIFY(!rig.window->isVisible());
        if (how == "folder")
            QVERIFY(QFileInfo(path).isDir());
        else if (how == "fifo")
            QVERIFY(QFileInfo::exists(path) && !QFileInfo(path).isFile());
        else if (how == "gone")
            QVERIFY(!QFileInfo::exists(rig.dir.path()));
        else
            QCOMPARE(fileBytes(path), before);
    }

    void bufferFileDamagedUnderThePaging_data()
    {
        QTest::addColumn<bool>("hole");  // else only truncated in the middle of block 1
        QTest::newRow("truncated") << false;
        QTest::newRow("truncated, then grown again") << true;
    }
    void bufferFileDamagedUnderThePaging()
    {
        QFETCH(bool, hole);
        WindowRig rig;
        MainWindow &w = *rig.window;
        ExpectedLog log;
        w.START_ACQUISITION();
        logSamples(rig, log, 3200);
        const QString target = rig.dir.filePath(QStringLiteral("log.txt"));
        saveAs(rig, target);
        const QByteArray goodExport = fileBytes(target);
        QCOMPARE(goodExport, expectedExport(log));

        const QString bufferFile = w.sampleBuffer().filePath;
        QVERIFY(QFile::resize(bufferFile, 1500 * 8));
        if (hole)  // the lost records read back as zeros now
            QVERIFY(QFile::resize(bufferFile, 3000 * 8));
        const int readable[] = {1000, 500, 0};

        // Each page shows what could be read, then says which records are missing.
        for (int page = 2; page >= 0; --page) {
            w.onPageUp();
            const QStringList shown = shownLines(rig);
            const int n = readable[page];
            QCOMPARE(shown.size(), n < 1000 ? n + 1 : n);
            QCOMPARE(shown.mid(0, n), pageLines(log, std::size_t(page) * 1000, std::size_t(page) * 1000 + n));
            if (n < 1000)
                QCOMPARE(shown.last(), unreadRecordsNotice(n + 1, kBlockRecords, bufferFile));
        }
        QVERIFY(rig.button("CMD_PAGEDOWN")->isEnabled());
        QVERIFY(rig.dialogs.messages.isEmpty());

        // Saving now keeps every sample that can still be read, marks where the others were, and says so.
        w.SAVE_LOG();
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages.first().text, skippedRecordsMessage(1500, target, bufferFile));
        const QList<QByteArray> good = goodExport.split('\n');
        QByteArray saved = good.mid(0, 1500).join('\n') + '\n' + skippedRecordsText(1500).toLatin1() + "\r\n";
        saved += good.mid(3000).join('\n');
        QCOMPARE(fileBytes(target), saved);
        QCOMPARE(QDir(rig.dir.path()).entryList({QStringLiteral("log.txt*")}, QDir::Files), QStringList{"log.txt"});
    }

    // BUFFER.SWP removed, or replaced by a FIFO, in the middle of a run: paging and Save go on reading
    // the samples (a FIFO at the name no longer hangs them), and within a minute the whole log is put
    // into a new file and said once, or it is said that a crash would lose the run, and the next block
    // write stops it with the reason.
    void bufferFileNameChangedDuringTheRun_data()
    {
        QTest::addColumn<bool>("fifo");  // else removed
        QTest::newRow("removed") << false;
        QTest::newRow("replaced by a FIFO") << true;
    }
    void bufferFileNameChangedDuringTheRun()
    {
        QFETCH(bool, fifo);
        WindowRig rig;
        MainWindow &w = *rig.window;
        ExpectedLog log;
        w.START_ACQUISITION();
        logSamples(rig, log, 2500);
        const QString bufferFile = w.sampleBuffer().filePath;
        QVERIFY(QFile::remove(bufferFile));
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(bufferFile).constData(), 0600), 0);

        w.onPageUp();
        QCOMPARE(shownLines(rig), pageLines(log, 1000, 2000));
        w.onPageUp();
        QCOMPARE(shownLines(rig), pageLines(log, 0, 1000));
        const QString target = rig.dir.filePath(QStringLiteral("log.txt"));
        saveAs(rig, target);
        verifyExport(rig, log, target);
        QVERIFY(rig.dialogs.messages.isEmpty());

        logWhileRunning(rig, log, 1000);
        if (fifo) {
            QCOMPARE(log.size(), std::size_t(3000));
            QVERIFY(!w.runState().RUNNING);
            // Told within a minute that a crash would lose the run, then stopped at the block.
            QCOMPARE(rig.dialogs.texts(),
                     QStringList({journalFailedMessage(runRecordPath(bufferFile),
                                                       bufferGoneMessage(bufferFile, notRegularFileReason())),
                                  blockWriteFailedMessage(bufferFile, notRegularFileReason())}));
            struct stat st {};
            QVERIFY(::lstat(QFile::encodeName(bufferFile).constData(), &st) == 0
                    && S_ISFIFO(st.st_mode));  // left alone
        } else {
            QCOMPARE(log.size(), std::size_t(3500));
            QVERIFY(w.runState().RUNNING);
            QCOMPARE(rig.dialogs.texts(), QStringList{bufferRewrittenMessage(bufferFile, 0)});
            QCOMPARE(rig.dialogs.messages.first().icon, MessageIcon::Information);
            // The whole log up to the block, and every record logged since.
            QCOMPARE(fileBytes(bufferFile), expectedFile(log, 0, 3500));
        }
        // The stopped run still shows block 2 as it was logged; the page above it comes next.
        for (int page = fifo ? 1 : 2; page >= 0; --page) {
            w.onPageUp();
            QCOMPARE(shownLines(rig), pageLines(log, std::size_t(page) * 1000, std::size_t(page) * 1000 + 1000));
        }
        for (int page = 1; page <= 2; ++page) {
            w.onPageDown();
            QCOMPARE(shownLines(rig), pageLines(log, std::size_t(page) * 1000, std::size_t(page) * 1000 + 1000));
        }
        w.SAVE_LOG();
        verifyExport(rig, log, target);
        const QStringList left{QStringLiteral("BUFFER.SWP"), QStringLiteral("BUFFER.SWP.lock")};  // no temporary
        QCOMPARE(QDir(rig.dir.path()).entryList({QStringLiteral("BUFFER.SWP*")}, QDir::Files | QDir::System), left);
    }
};

QTEST_MAIN(WriteFaultsTest)
#include "write_faults_test.moc"
