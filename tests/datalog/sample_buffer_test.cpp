// STORE_SAMPLE and BUFFER.SWP: block boundaries, the file left as it was past the written blocks,
// failed block writes kept in memory and written later, and the lock on the buffer.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <vector>

#include "buffer_fixture.h"
#include "datalog/buffer_lock.h"
#include "datalog/page_reader.h"
#include "datalog/sample_text.h"

namespace {

// Limits the size of files this process may write, with SIGXFSZ ignored so the write fails instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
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

} // namespace

class SampleBufferTest : public QObject {
    Q_OBJECT
private slots:
    void blockBoundaryAndNoTruncation()
    {
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        // Left-overs of an earlier run past the first block must stay untouched.
        QVERIFY(writeFile(buffer.filePath, QByteArray(20000, '\xEE')));

        QVERIFY(logSamples(buffer, 0, 999));
        QCOMPARE(buffer.BLOCK_POS, 1000);
        QCOMPARE(fileBytes(buffer.filePath), QByteArray(20000, '\xEE'));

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
        QVERIFY(page.text.startsWith(pageLine(recordForSample(0)) + QStringLiteral("\r\n")));
        QVERIFY(page.text.endsWith(pageLine(recordForSample(999)) + QStringLiteral("\r\n")));
        QVERIFY(blockWriteFailedMessage(buffer.filePath).contains(buffer.filePath));

        QVERIFY(!writePendingBlocks(buffer));  // still in the way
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
            const BufferLock::Result r = second.tryLock();
            QVERIFY(!r.ok);
            QVERIFY2(r.message.contains(QDir::toNativeSeparators(dir.path())), qPrintable(r.message));
        }
        QVERIFY(QFileInfo::exists(dir.filePath(QLatin1String(kBufferLockFileName))));
    }

    void lockIsFreedWhenTheCopyEnds()
    {
        QTemporaryDir dir;
        { BufferLock first(dir.path()); QVERIFY(first.tryLock().ok); }
        BufferLock second(dir.path());
        QVERIFY(second.tryLock().ok);
    }

    void lockInAFolderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        QVERIFY(writeFile(notAFolder, "x"));
        BufferLock lock(notAFolder);
        const BufferLock::Result r = lock.tryLock();
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(QDir::toNativeSeparators(notAFolder)));
    }
};

QTEST_GUILESS_MAIN(SampleBufferTest)
#include "sample_buffer_test.moc"
