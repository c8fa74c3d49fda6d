// Writes that fail and files damaged under the program, through the real window: a buffer block that
// cannot be written, a disk that fills up, a save or a settings file that cannot be written, and a
// buffer file truncated, deleted or replaced by someone else.
#include "window_driver.h"

#include "datalog/page_reader.h"
#include "platform/regular_file.h"
#include "graph/graph_widget.h"
#include "datalog/sample_buffer.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <cstring>
#include <sys/resource.h>

namespace {

// A file size limit for this process, lifted again when it goes out of scope. Writes past it come out
// short instead of killing the process, as on a full disk.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFull() { lift(); }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;
    void lift()
    {
        if (lifted_)
            return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool lifted_ = false;
};

QStringList shownLines(const WindowRig &rig)
{
    QStringList lines = rig.window->DATA_LOG_TXT->toPlainText().split(QLatin1Char('\n'));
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

} // namespace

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
        std::unique_ptr<DiskFull> limit;
        if (diskFull)
            limit = std::make_unique<DiskFull>(kBlockBytes + 3000);
        else
            QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("BUFFER.SWP")));
        const std::size_t failsAt = diskFull ? 2000 : 1000;
        ExpectedLog log;
        w.START_ACQUISITION();
        logWhileRunning(rig, log, 3000);

        QCOMPARE(log.size(), failsAt);
        QVERIFY(!w.runState().RUNNING);
        const QString reason = diskFull ? QString::fromLocal8Bit(std::strerror(EFBIG)) : notRegularFileReason();
        QCOMPARE(rig.dialogs.texts(), QStringList{blockWriteFailedMessage(bufferFile, reason)});
        QCOMPARE(rig.dialogs.messages.first().title, QStringLiteral("Vantrel"));
        QCOMPARE(w.sampleBuffer().samplesLogged(), qint64(failsAt));
        QCOMPARE(w.GRAPH_CWGraph->pointCount(), int(failsAt));

        // Every page, the one that did not reach the file too, is still shown whole, then exported whole.
        QCOMPARE(shownLines(rig), pageLines(log, failsAt - 1000, failsAt, true));
        for (int page = int(failsAt / 1000) - 2; page >= 0; --page) {
            w.PAGE_UP();
            QCOMPARE(shownLines(rig), pageLines(log, std::size_t(page) * 1000, std::size_t(page) * 1000 + 1000));
        }
        // Down to the live page, empty right after a block, and back up to the block read back.
        for (std::size_t page = 0; page < failsAt / 1000; ++page)
            w.PAGE_DOWN();
        QVERIFY(shownLines(rig).isEmpty());
        w.PAGE_UP();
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
        QCOMPARE(rig.dialogs.messages.size(), 1);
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
            DiskFull limit(20000);
            saveAs(rig, target);
        }
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY2(rig.dialogs.messages.first().text.contains(QDir::toNativeSeparators(target)),
                 qPrintable(rig.dialogs.messages.first().text));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vantrel 1.0"));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList({"BUFFER.SWP", "BUFFER.SWP.lock"}));

        // The name was kept: Save tries the same file again, and now every line is there.
        rig.window->SAVE_LOG();
        QCOMPARE(rig.dialogs.saves.size(), 1);
        verifyExport(rig, log, target);
    }

    void failedSaveNamesTheFileAndKeepsTheCaption_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("parent is a regular file") << QStringLiteral("plain/log.txt");
        QTest::newRow("a folder of that name") << QStringLiteral("folder");
    }
    void failedSaveNamesTheFileAndKeepsTheCaption()
    {
        QFETCH(QString, target);
        WindowRig rig;
        QFile plain(rig.dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("folder")));
        ExpectedLog log;
        rig.window->START_ACQUISITION();
        logSamples(rig, log, 3);
        const QString good = rig.dir.filePath(QStringLiteral("good.txt"));
        saveAs(rig, good);
        const QString caption = rig.window->windowTitle();
        QCOMPARE(caption, QStringLiteral("Vantrel 1.0 - ") + good);

        const QString bad = rig.dir.filePath(target);
        saveAs(rig, bad);
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages.first().title, QStringLiteral("Vantrel"));
        QVERIFY2(rig.dialogs.messages.first().text.contains(QDir::toNativeSeparators(bad)),
                 qPrintable(rig.dialogs.messages.first().text));
        QCOMPARE(rig.window->windowTitle(), caption);
        QVERIFY(rig.window->runState().RUNNING);  // a failed save leaves the run alone
    }

    void unsavableSettingsDoNotHoldUpTheExit_data()
    {
        QTest::addColumn<bool>("folderGone");  // else a folder stands where DEFAULT.CFG should be
        QTest::newRow("folder in the way") << false;
        QTest::newRow("program folder gone") << true;
    }
    void unsavableSettingsDoNotHoldUpTheExit()
    {
        QFETCH(bool, folderGone);
        WindowRig rig;
        if (folderGone)
            QVERIFY(QDir(rig.dir.path()).removeRecursively());
        else
            QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("DEFAULT.CFG")));
        QSignalSpy exited(rig.window.get(), &MainWindow::exitConfirmed);
        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.window->EXIT_PROGRAM();
        QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Are you sure to quit?")});
        QCOMPARE(exited.count(), 1);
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
            w.PAGE_UP();
            const QStringList shown = shownLines(rig);
            const int n = readable[page];
            QCOMPARE(shown.size(), n < 1000 ? n + 1 : n);
            QCOMPARE(shown.mid(0, n), pageLines(log, std::size_t(page) * 1000, std::size_t(page) * 1000 + n));
            if (n < 1000)
                QCOMPARE(shown.last(), unreadRecordsNotice(n + 1, bufferFile));
        }
        QVERIFY(rig.button("CMD_PAGEDOWN")->isEnabled());
        QVERIFY(rig.dialogs.messages.isEmpty());

        // Saving now fails aloud, and the earlier export stays whole.
        w.SAVE_LOG();
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY2(rig.dialogs.messages.first().text.contains(QDir::toNativeSeparators(target)),
                 qPrintable(rig.dialogs.messages.first().text));
        QCOMPARE(fileBytes(target), goodExport);
        QCOMPARE(QDir(rig.dir.path()).entryList({QStringLiteral("log.txt*")}, QDir::Files), QStringList{"log.txt"});
    }

    // BUFFER.SWP removed, or replaced by a FIFO, in the middle of a run: paging and Save go on reading
    // the samples (a FIFO at the name no longer hangs them), and the next block write either puts the
    // whole log into a new file and says so once, or stops the run with the reason.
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

        w.PAGE_UP();
        QCOMPARE(shownLines(rig), pageLines(log, 1000, 2000));
        w.PAGE_UP();
        QCOMPARE(shownLines(rig), pageLines(log, 0, 1000));
        const QString target = rig.dir.filePath(QStringLiteral("log.txt"));
        saveAs(rig, target);
        verifyExport(rig, log, target);
        QVERIFY(rig.dialogs.messages.isEmpty());

        logWhileRunning(rig, log, 1000);
        if (fifo) {
            QCOMPARE(log.size(), std::size_t(3000));
            QVERIFY(!w.runState().RUNNING);
            QCOMPARE(rig.dialogs.texts(), QStringList{blockWriteFailedMessage(bufferFile, notRegularFileReason())});
            struct stat st {};
            QVERIFY(::lstat(QFile::encodeName(bufferFile).constData(), &st) == 0 && S_ISFIFO(st.st_mode));  // left alone
        } else {
            QCOMPARE(log.size(), std::size_t(3500));
            QVERIFY(w.runState().RUNNING);
            QCOMPARE(rig.dialogs.texts(), QStringList{bufferRewrittenMessage(bufferFile, 0)});
            QCOMPARE(rig.dialogs.messages.first().icon, MessageIcon::Information);
            QCOMPARE(fileBytes(bufferFile), expectedFile(log, 0, 3000));
        }
        // The stopped run still shows block 2 as it was logged; the page above it comes next.
        for (int page = fifo ? 1 : 2; page >= 0; --page) {
            w.PAGE_UP();
            QCOMPARE(shownLines(rig), pageLines(log, std::size_t(page) * 1000, std::size_t(page) * 1000 + 1000));
        }
        for (int page = 1; page <= 2; ++page) {
            w.PAGE_DOWN();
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
