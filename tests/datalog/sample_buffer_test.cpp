// STORE_SAMPLE and BUFFER.SWP: block boundaries, the file left as it was past the written blocks,
// failed block writes kept in memory and written later, the file held open while its name is removed,
// replaced or moved, and the lock on the buffer.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

#include "buffer_fixture.h"
#include "datalog/buffer_lock.h"
#include "datalog/page_reader.h"
#include "datalog/sample_text.h"
#include "fifo_guard.h"
#include "file_faults.h"
#include "line_text.h"
#include "platform/regular_file.h"

using namespace vantrel;

namespace {

// A small tmpfs of its own for the test, always unmounted again.
class SmallFilesystem {
public:
    explicit SmallFilesystem(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted_ =
            dir_.isValid()
            && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFilesystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::vector<SampleRecord> recordsOf(qint64 from, qint64 to)
{
    std::vector<SampleRecord> records;
    for (qint64 n = from; n < to; ++n)
        records.push_back(recordForSample(n));
    return records;
}

}  // namespace

class SampleBufferTest : public QObject {
    Q_OBJECT
private slots:
    void blockBoundaryAndNoTruncation()
    {
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        // Left-overs past the records logged stay untouched; each record reaches the file as it is stored.
        QVERIFY(writeFile(buffer.filePath, QByteArray(20000, '\xEE')));

        QVERIFY(logSamples(buffer, 0, 999));
        QCOMPARE(buffer.BLOCK_POS, 1000);
        QCOMPARE(fileBytes(buffer.filePath), recordBytes(0, 999) + QByteArray(20000 - 999 * 8, '\xEE'));
        QCOMPARE(buffer.recordsInFile, 999);

        const StoreResult r = STORE_SAMPLE(buffer, recordForSample(999));
        QVERIFY(r.blockCompleted && !r.blockWriteFailed && !r.bufferFull);
        QCOMPARE(buffer.BLOCK_POS, 1);
        QCOMPARE(buffer.BLOCK_COUNT, 1);
        const QByteArray file = fileBytes(buffer.filePath);
        QCOMPARE(file.size(), 20000);
        QCOMPARE(file.left(kBlockBytes), recordBytes(0, 1000));
        QCOMPARE(file.mid(kBlockBytes), QByteArray(12000, '\xEE'));

        QVERIFY(logSamples(buffer, 1000, 1001));
        QCOMPARE(buffer.BLOCK_RECORDS[0], recordForSample(1000));
        QCOMPARE(buffer.BLOCK_POS, 2);
        QCOMPARE(buffer.samplesLogged(), 1001);
    }

    // A directory where the file should be, or a parent that is a regular file: the block stays in
    // memory, the counters go on, pages show it, and once the obstacle is gone it is written in its place.
    void failedBlockWriteIsKeptAndWrittenLater_data()
    {
        QTest::addColumn<bool>("parentIsFile");
        QTest::newRow("directory in the way") << false;
        QTest::newRow("parent is a regular file") << true;
    }
    void failedBlockWriteIsKeptAndWrittenLater()
    {
        QFETCH(bool, parentIsFile);
        QTemporaryDir dir;
        const QString programDir = dir.filePath(QStringLiteral("prog"));
        SampleBuffer buffer;
        buffer.filePath = bufferFilePath(programDir);
        if (parentIsFile)
            QVERIFY(writeFile(programDir, "not a folder"));
        else
            QVERIFY(QDir().mkpath(buffer.filePath));

        QVERIFY(logSamples(buffer, 0, 999));
        const StoreResult failed = STORE_SAMPLE(buffer, recordForSample(999));
        QVERIFY(failed.blockCompleted && failed.blockWriteFailed);
        QCOMPARE(buffer.BLOCK_COUNT, 1);
        QCOMPARE(buffer.pendingBlocks.size(), std::size_t(1));
        const LogPage page = readPage(buffer, 0);
        QVERIFY(page.complete);
        QCOMPARE(page.records, kBlockRecords);
        QVERIFY(page.text.startsWith(pageLineText(recordForSample(0)) + QStringLiteral("\r\n")));
        QVERIFY(page.text.endsWith(pageLineText(recordForSample(999)) + QStringLiteral("\r\n")));
        QCOMPARE(failed.writeError,
                 parentIsFile ? QString::fromLocal8Bit(std::strerror(ENOTDIR)) : notRegularFileReason());
        QVERIFY(blockWriteFailedMessage(buffer.filePath, failed.writeError).contains(buffer.filePath));

        QVERIFY(!writePendingBlocks(buffer).written.ok);  // still in the way
        QCOMPARE(buffer.pendingBlocks.size(), std::size_t(1));

        if (parentIsFile) {
            QVERIFY(QFile::remove(programDir));
            QVERIFY(QDir().mkpath(programDir));
        } else {
            QVERIFY(QDir(buffer.filePath).removeRecursively());
        }
        QVERIFY(logSamples(buffer, 1000, 2000));
        QVERIFY(buffer.pendingBlocks.empty());
        QCOMPARE(fileBytes(buffer.filePath), recordBytes(0, 2000));
    }

    void diskFullKeepsTheBlockUntilItFits()
    {
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        {
            const FileSizeLimit limit(12000);  // block 1 can be written only in part
            QVERIFY(logSamples(buffer, 0, 1000));
            QVERIFY(logSamples(buffer, 1000, 1999));
            const StoreResult r = STORE_SAMPLE(buffer, recordForSample(1999));
            QVERIFY(r.blockWriteFailed);
            QVERIFY(buffer.pendingBlocks.count(1));
            // The half-written block in the file is not what paging shows.
            QCOMPARE(readPage(buffer, 1).text, pageText(recordsOf(1000, 2000).data(), kBlockRecords));
        }
        QVERIFY(logSamples(buffer, 2000, 3000));
        QVERIFY(buffer.pendingBlocks.empty());
        QCOMPARE(fileBytes(buffer.filePath), recordBytes(0, 3000));
    }

    void clearDropsWhatWasNotWritten()
    {
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        QVERIFY(QDir().mkpath(buffer.filePath));
        QVERIFY(logSamples(buffer, 0, 999));
        QVERIFY(STORE_SAMPLE(buffer, recordForSample(999)).blockWriteFailed);
        clearSampleBuffer(buffer);
        QVERIFY(buffer.pendingBlocks.empty());
        QCOMPARE(buffer.samplesLogged(), 0);
        QVERIFY(QDir(buffer.filePath).removeRecursively());
        QVERIFY(logSamples(buffer, 5000, 6000));
        QCOMPARE(fileBytes(buffer.filePath), recordBytes(5000, 6000));
    }

    // Whatever happens to the name, the blocks are read through the file held open; the next block
    // write puts them all into a new file at the name, or, where something that is no file stands
    // there, keeps the new block in memory until the way is clear.
    void nameChangedUnderTheRun_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("obstacle");
        QTest::newRow("removed") << "removed" << false;
        QTest::newRow("replaced by another file") << "replaced" << false;
        QTest::newRow("moved away") << "moved" << false;
        QTest::newRow("replaced by a FIFO") << "fifo" << true;
        QTest::newRow("replaced by a folder") << "folder" << true;
    }
    void nameChangedUnderTheRun()
    {
        QFETCH(QString, change);
        QFETCH(bool, obstacle);
        LoggedBuffer log(2500);
        SampleBuffer &buffer = log.buffer;
        const QString name = buffer.filePath;
        const QString moved = log.path("moved.swp");
        const QByteArray other(30000, '\x11');
        if (change != "moved")
            QVERIFY(QFile::remove(name));
        if (change == "replaced")
            QVERIFY(writeFile(name, other));
        else if (change == "moved")
            QVERIFY(QFile::rename(name, moved));
        else if (change == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        else if (change == "folder")
            QVERIFY(QDir().mkdir(name));

        auto verifyPages = [&](int blocks) {
            for (int b = 0; b < blocks; ++b) {
                const LogPage page = readPage(buffer, b);
                QVERIFY2(page.complete, qPrintable(QString::number(b)));
                QCOMPARE(page.text, pageText(recordsOf(b * 1000, b * 1000 + 1000).data(), kBlockRecords));
            }
        };
        verifyPages(2);
        QVERIFY(logSamples(buffer, 2500, 2999));
        const StoreResult r = STORE_SAMPLE(buffer, recordForSample(2999));
        verifyPages(3);
        if (change == "moved")
            // The held file took the records up to the block's end, where the name was found changed.
            QCOMPARE(fileBytes(moved), recordBytes(0, 3000));
        if (obstacle) {
            QVERIFY(r.blockWriteFailed);
            QCOMPARE(r.writeError, notRegularFileReason());
            QVERIFY(r.rewriteNotice.isEmpty());
            QCOMPARE(buffer.pendingBlocks.size(), std::size_t(1));
            QCOMPARE(QFileInfo(name).isDir(), change == "folder");
            QCOMPARE(QDir(log.dir.path()).entryList({"BUFFER.SWP.*"}, QDir::AllEntries | QDir::System).size(), 0);
            QVERIFY(QFile::remove(name) || QDir(name).removeRecursively());
            QVERIFY(logSamples(buffer, 3000, 3999));
            const StoreResult later = STORE_SAMPLE(buffer, recordForSample(3999));
            QVERIFY(!later.blockWriteFailed);
            QCOMPARE(later.rewriteNotice, bufferRewrittenMessage(name, 0));
            QVERIFY(buffer.pendingBlocks.empty());
            QCOMPARE(fileBytes(name), recordBytes(0, 4000));
            verifyPages(4);
            return;
        }
        QVERIFY(r.blockCompleted && !r.blockWriteFailed);
        QCOMPARE(r.rewriteNotice, bufferRewrittenMessage(name, 0));
        QVERIFY(r.rewriteNotice.contains(QStringLiteral("no sample was lost")));
        QCOMPARE(fileBytes(name), recordBytes(0, 3000));
        // The new file is the one held now: the next block goes on in it, without another notice.
        QVERIFY(logSamples(buffer, 3000, 3999));
        const StoreResult next = STORE_SAMPLE(buffer, recordForSample(3999));
        QVERIFY(!next.blockWriteFailed && next.rewriteNotice.isEmpty());
        QCOMPARE(fileBytes(name), recordBytes(0, 4000));
        QCOMPARE(QDir(log.dir.path()).entryList(QDir::Files),
                 QStringList{QFileInfo(name).fileName()}
                     + (change == "moved" ? QStringList{"moved.swp"} : QStringList{}));
    }

    // The rewrite after the name went cannot be written whole: the name is left as it was, nothing is
    // lost (the held file and memory still have every block), and a later block write finishes the job.
    void rewriteThatDoesNotFit_data()
    {
        QTest::addColumn<bool>("fullDisk");  // else a file-size limit
        QTest::newRow("full filesystem") << true;
        QTest::newRow("file-size limit") << false;
    }
    void rewriteThatDoesNotFit()
    {
        QFETCH(bool, fullDisk);
        // The held file (3 blocks) and the filler leave less room than the new file's 4 blocks need.
        SmallFilesystem fs(8 * kBlockBytes + 4096);
        if (fullDisk && !fs.mounted())
            QSKIP("cannot mount a tmpfs here (needs root and a mount namespace that allows it)");
        QTemporaryDir plain;
        SampleBuffer buffer;
        buffer.filePath = bufferFilePath(fullDisk ? fs.path() : plain.path());
        QVERIFY(logSamples(buffer, 0, 3000));
        QVERIFY(QFile::remove(buffer.filePath));
        if (fullDisk)  // the removed file keeps its room while it is held
            QVERIFY(writeFile(fs.path() + QStringLiteral("/filler"), QByteArray(2 * kBlockBytes, 'x')));
        StoreResult r;
        QVERIFY(logSamples(buffer, 3000, 3999));
        {
            const FileSizeLimit limit(fullDisk ? RLIM_INFINITY : rlim_t(2 * kBlockBytes + 100));
            r = STORE_SAMPLE(buffer, recordForSample(3999));
        }
        QVERIFY(r.blockWriteFailed);
        QVERIFY(!r.writeError.isEmpty());
        QVERIFY(r.rewriteNotice.isEmpty());
        QVERIFY(!QFile::exists(buffer.filePath));
        QCOMPARE(QDir(QFileInfo(buffer.filePath).path()).entryList({"BUFFER.SWP*"}, QDir::Files).size(), 0);
        for (int b = 0; b < 4; ++b)
            QCOMPARE(readPage(buffer, b).text, pageText(recordsOf(b * 1000, b * 1000 + 1000).data(), kBlockRecords));

        if (fullDisk)
            QVERIFY(QFile::remove(fs.path() + QStringLiteral("/filler")));
        // Room again; the old file is let go once the new one holds everything.
        QVERIFY(writePendingBlocks(buffer).written.ok);
        QCOMPARE(fileBytes(buffer.filePath), recordBytes(0, 4000));
    }

    // The held file was cut and grew again (a hole), or cut short, before its name went: what is gone
    // stays missing, in the new file too, and is never read back as zero samples.
    void holesAreNeverSamples()
    {
        LoggedBuffer log(3000);
        SampleBuffer &buffer = log.buffer;
        QVERIFY(QFile::resize(buffer.filePath, kBlockBytes + 400 * kRecordBytes));
        QVERIFY(QFile::resize(buffer.filePath, 3 * kBlockBytes));
        QCOMPARE(readPage(buffer, 1).records, 400);
        QVERIFY(!readPage(buffer, 1).complete);
        QCOMPARE(readPage(buffer, 2).records, 0);
        QVERIFY(QFile::remove(buffer.filePath));
        QVERIFY(logSamples(buffer, 3000, 3999));
        const StoreResult r = STORE_SAMPLE(buffer, recordForSample(3999));
        QVERIFY(!r.blockWriteFailed);
        QCOMPARE(r.rewriteNotice, bufferRewrittenMessage(buffer.filePath, 1600));
        const LogPage page = readPage(buffer, 1);
        QCOMPARE(page.records, 400);
        QCOMPARE(page.text, pageText(recordsOf(1000, 1400).data(), 400)
                                + unreadRecordsNotice(401, kBlockRecords, buffer.filePath) + QStringLiteral("\r\n"));
        QCOMPARE(readPage(buffer, 3).records, kBlockRecords);
    }

    void fullBufferRefusesMore()
    {
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        buffer.BLOCK_COUNT = kBufferBlocks - 1;
        buffer.BLOCK_POS = kBlockRecords;
        const StoreResult last = STORE_SAMPLE(buffer, recordForSample(0));
        QVERIFY(last.stored && last.blockCompleted && last.bufferFull);
        QVERIFY(buffer.BUFFER_FULL);
        QCOMPARE(QFileInfo(buffer.filePath).size(), qint64(kBufferBlocks) * kBlockBytes);
        const StoreResult refused = STORE_SAMPLE(buffer, recordForSample(1));
        QVERIFY(!refused.stored && refused.bufferFull);
        QCOMPARE(buffer.BLOCK_COUNT, kBufferBlocks);
        QCOMPARE(buffer.BLOCK_POS, 1);
    }

    void secondCopyCannotTakeTheLock()
    {
        QTemporaryDir dir;
        BufferLock first(dir.path());
        QVERIFY(first.tryLock().ok);
        QVERIFY(first.tryLock().ok);  // every later Start of the same copy
        {
            BufferLock second(dir.path());
            const Outcome r = second.tryLock();
            QVERIFY(!r.ok);
            QVERIFY2(r.message.contains(QDir::toNativeSeparators(dir.path())), qPrintable(r.message));
        }
        QVERIFY(QFileInfo::exists(dir.filePath(QLatin1String(kBufferLockFileName))));
    }

    void lockIsFreedWhenTheCopyEnds()
    {
        QTemporaryDir dir;
        {
            BufferLock first(dir.path());
            QVERIFY(first.tryLock().ok);
        }
        BufferLock second(dir.path());
        QVERIFY(second.tryLock().ok);
    }

    // Something at the lock's name that is no lock file: Start is refused with a word, at once. A FIFO
    // must not hold the window in an open; should it, a writer opened after a while lets the test end.
    void lockNameThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"fifo", "link to a fifo", "folder", "device", "dangling link"})
            QTest::newRow(kind) << kind;
    }
    void lockNameThatIsNoFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QLatin1String(kBufferLockFileName));
        const QByteArray name = QFile::encodeName(lockPath);
        const QString fifo = kind.contains("fifo") ? dir.filePath(QStringLiteral("fifo")) : QString();
        if (!fifo.isEmpty())
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (kind == "fifo")
            QCOMPARE(::rename(QFile::encodeName(fifo).constData(), name.constData()), 0);
        else if (kind == "link to a fifo")
            QVERIFY(QFile::link(fifo, lockPath));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(lockPath));
        else if (kind == "device")
            QCOMPARE(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        else
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), lockPath));

        FifoGuard guard(lockPath);
        BufferLock lock(dir.path());
        const Outcome r = lock.tryLock();
        QVERIFY2(!guard.finish(), "the lock waited in an open until a writer came");
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QDir::toNativeSeparators(lockPath) + QStringLiteral(" is not a regular file")),
                 qPrintable(r.message));
        QVERIFY(!r.message.contains(QStringLiteral("Another copy")));
        QVERIFY(QFileInfo(lockPath).isSymLink() || QFileInfo::exists(lockPath));  // left as it was
    }

    // A lock that this computer cannot check names its holder and the time it was taken, and may be
    // taken over; the lock of a live process on this computer may not, and one of a dead process here
    // is simply taken.
    void lockHeldFromElsewhere_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("taken");     // tryLock succeeds at once
        QTest::addColumn<bool>("takeable");  // else: offered for taking over
        QTest::addColumn<QString>("said");
        const QByteArray here = QSysInfo::machineHostName().toUtf8();
        const QByteArray self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        QTest::newRow("another computer") << QByteArray("4242\nvantrel\nbench-pc\n") << false << true
                                          << " is locked by process 4242 (vantrel) on the computer bench-pc, since "
                                             "2026-12-18 22:05:00.";
        QTest::newRow("names no process") << QByteArray("garbage") << false << true
                                          << " is locked, since 2026-12-18 22:05:00, but its lock names no process.";
        QTest::newRow("a live process here")
            << QByteArray::number(QCoreApplication::applicationPid()) + '\n' + self + '\n' + here + '\n'
            << false << false << "Another copy of Vantrel is logging into the sample buffer in ";
        QTest::newRow("a dead process here") << QByteArray("2147483646\nvantrel\n") + here + '\n'
                                             << true << false << QString();
    }
    void lockHeldFromElsewhere()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, taken);
        QFETCH(bool, takeable);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QLatin1String(kBufferLockFileName));
        QVERIFY(writeFile(lockPath, content));
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(22, 5)), QFileDevice::FileModificationTime));
        file.close();

        BufferLock lock(dir.path());
        const Outcome r = lock.tryLock();
        QCOMPARE(r.ok, taken);
        QCOMPARE(lock.foreignHolder().has_value(), takeable);
        if (taken)
            return;
        QVERIFY2(r.message.contains(said), qPrintable(r.message));
        QVERIFY(r.message.contains(QDir::toNativeSeparators(dir.path())));
        QCOMPARE(fileBytes(lockPath), content);  // asking changes nothing

        const Outcome over = lock.takeOver();
        QCOMPARE(over.ok, takeable);
        if (!takeable) {
            QCOMPARE(fileBytes(lockPath), content);
            return;
        }
        QVERIFY(lock.isLocked());
        QVERIFY(fileBytes(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    }

    // The lock of a copy on this computer that has ended (killed, its computer lost power) is stale
    // whatever stands in the way of removing it: the toolkit's own removal needs a helper file, which a
    // full disk or a size limit does not allow. It is never asked about as a lock that cannot be
    // checked; where no new lock can be written, the system's reason says why.
    void lockWhereNoFileCanBeWritten_data()
    {
        QTest::addColumn<bool>("fullDisk");   // else: a file size limit on this process
        QTest::addColumn<bool>("staleLock");  // a dead process of this computer holds the lock
        QTest::addColumn<int>("error");       // the reason told; 0: the lock is taken
        // The stale lock's own room is enough for the new one.
        QTest::newRow("a stale lock on a full disk") << true << true << 0;
        QTest::newRow("a stale lock under a size limit") << false << true << EFBIG;
        QTest::newRow("no lock, a full disk") << true << false << ENOSPC;
    }
    void lockWhereNoFileCanBeWritten()
    {
        QFETCH(bool, fullDisk);
        QFETCH(bool, staleLock);
        QFETCH(int, error);
        FullFilesystem disk;
        if (fullDisk)
            SKIP_UNLESS_MOUNTED(disk);
        QTemporaryDir own;
        const QString folder = fullDisk ? disk.path() : own.path();
        const QString lockPath = QDir(folder).filePath(QLatin1String(kBufferLockFileName));
        if (staleLock)
            QVERIFY(
                writeFile(lockPath, QByteArray("2147483646\nvantrel\n") + QSysInfo::machineHostName().toUtf8() + '\n'));
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            QVERIFY(disk.fill());
        else
            limit.emplace(8);

        BufferLock lock(folder);
        const Outcome r = lock.tryLock();
        QVERIFY(!lock.foreignHolder());
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".rmlock")).isEmpty());
        if (error == 0) {
            QVERIFY2(r.ok, qPrintable(r.message));
            QVERIFY(fileBytes(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            return;
        }
        QCOMPARE(r.message, QStringLiteral("Cannot lock the sample buffer in %1: %2.")
                                .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error))));
        QVERIFY(!QFileInfo::exists(lockPath));
        if (fullDisk)
            QVERIFY(QFile::remove(disk.filePath(QStringLiteral(".filler"))));
        else
            limit.reset();
        QVERIFY(lock.tryLock().ok);
    }

    // What the user agreed to take over is the lock as it was shown: one that changed in the meantime is
    // left, and shown anew.
    void aLockThatChangedIsNotTakenOver()
    {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QLatin1String(kBufferLockFileName));
        QVERIFY(writeFile(lockPath, "4242\nvantrel\nbench-pc\n"));
        BufferLock lock(dir.path());
        QVERIFY(!lock.tryLock().ok);
        QVERIFY(writeFile(lockPath, "777\nvantrel\nlab-pc\n"));
        const Outcome over = lock.takeOver();
        QVERIFY(!over.ok);
        QVERIFY2(over.message.contains(QStringLiteral("process 777 (vantrel) on the computer lab-pc"))
                     && over.message.endsWith(QStringLiteral("The lock changed in the meantime.")),
                 qPrintable(over.message));
        QCOMPARE(fileBytes(lockPath), QByteArray("777\nvantrel\nlab-pc\n"));
    }

    void lockInAFolderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        QVERIFY(writeFile(notAFolder, "x"));
        BufferLock lock(notAFolder);
        const Outcome r = lock.tryLock();
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(QDir::toNativeSeparators(notAFolder)));
    }
};

QTEST_GUILESS_MAIN(SampleBufferTest)
#include "sample_buffer_test.moc"
