// A long file written on a thread of its own: every byte in order across the chunks it is handed on in,
// and a failed write reaching the caller with the system's reason while it goes on making bytes.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

#include "file_bytes.h"
#include "file_faults.h"
#include "platform/byte_sink.h"
#include "platform/safe_file_writer.h"
#include "platform/system_error.h"
#include "platform/write_behind.h"

using namespace vantrel;

namespace {

enum class Fault { SizeLimit, FullFilesystem };

// Bytes that differ from place to place, so one out of order or twice shows.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[qsizetype(i)] = char(i * 7 + i / 251);
    return bytes;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

// A disk that takes its time: each write waits until the test lets it go, and every step is recorded.
class SlowSink final : public ByteSink {
public:
    Outcome write(const char *, qint64 size) override
    {
        std::unique_lock lock(mutex_);
        steps_ << QStringLiteral("write %1").arg(size);
        changed_.wait(lock, [this] { return open_; });
        return Outcome::success();
    }
    Outcome flush() override
    {
        const std::lock_guard lock(mutex_);
        steps_ << QStringLiteral("flush");
        return Outcome::success();
    }
    void letGo()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    QStringList steps()
    {
        const std::lock_guard lock(mutex_);
        return steps_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    QStringList steps_;
};

Q_DECLARE_METATYPE(Fault)

class WriteBehindTest : public QObject {
    Q_OBJECT
private slots:
    // Pieces made in place and pieces copied in, small ones, one filling a chunk to its last byte and one
    // longer than a chunk: the file holds them in order once finish() is done.
    void handsOnEveryByteInOrder()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.txt"));
        const qint64 chunk = WriteBehind::kChunkBytes;
        const QByteArray bytes = pattern(5 * chunk + 12345);
        const qint64 pieces[] = {1, 700, chunk - 701, 3, chunk + 5, 48000, 48000, 2 * chunk};
        SafeFileWriter file(target);
        QVERIFY(file.open().ok);
        {
            WriteBehind out(file);
            qint64 at = 0;
            bool inPlace = true;
            for (const qint64 piece : pieces) {
                if (inPlace && piece <= chunk) {
                    const OutcomeOf<char *> room = out.room(piece);
                    QVERIFY(room.ok);
                    std::memcpy(room.value, bytes.constData() + at, std::size_t(piece));
                    out.filled(room.value + piece);
                } else {
                    QVERIFY(out.write(bytes.constData() + at, piece).ok);
                }
                at += piece;
                inPlace = !inPlace;
            }
            QVERIFY(out.write(bytes.constData() + at, bytes.size() - at).ok);
            QVERIFY(out.finish().ok);
        }
        QVERIFY(file.commit().ok);
        QCOMPARE(fileBytes(target), bytes);
    }

    // While the writer is held up the caller is asked about every kWaitMs whether to wait on; a stop ends
    // its step with the stop's own outcome, and what it had handed on after is never written. Let go, the
    // writer takes every chunk, then the flush.
    void waitsForASlowDiskAskingToGoOn_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped while waiting") << true;
        QTest::newRow("let go") << false;
    }
    void waitsForASlowDiskAskingToGoOn()
    {
        QFETCH(bool, stop);
        SlowSink sink;
        int asked = 0;
        {
            WriteBehind out(sink, [&] {
                if (++asked == 3)
                    stop ? void() : sink.letGo();
                return stop && asked == 3 ? Outcome::failure(QStringLiteral("stopped")) : Outcome::success();
            });
            const QByteArray chunk(WriteBehind::kChunkBytes, 'x');
            QVERIFY(out.write(chunk).ok);             // the first chunk fills, and waits to be handed on
            const Outcome second = out.write(chunk);  // hands the first on and fills the second
            QVERIFY(second.ok);
            const Outcome third = out.write("y", 1);  // waits for the first to be written
            if (stop) {
                QCOMPARE(asked, 3);
                QCOMPARE(third.message, QStringLiteral("stopped"));
                sink.letGo();
            } else {
                QVERIFY(asked >= 3);
                QVERIFY(third.ok);
                QVERIFY(out.finish().ok);
            }
        }
        const QString whole = QStringLiteral("write %1").arg(WriteBehind::kChunkBytes);
        const QStringList expected = stop ? QStringList{whole} : QStringList{whole, whole, "write 1", "flush"};
        QCOMPARE(sink.steps(), expected);
    }

    void writersFailureReachesTheCaller_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("size limit") << Fault::SizeLimit;
        QTest::newRow("full file system") << Fault::FullFilesystem;
    }
    // The writer fails while the caller goes on: the caller is told at its next step, with the reason,
    // every step after says the same, and the old file stays with no temporary beside it.
    void writersFailureReachesTheCaller()
    {
        QFETCH(Fault, fault);
        QTemporaryDir dir;
        FullFilesystem disk;
        QString folder = dir.path();
        if (fault == Fault::FullFilesystem) {
            SKIP_UNLESS_MOUNTED(disk);
            folder = disk.path();
        }
        const QString target = QDir(folder).filePath(QStringLiteral("out.txt"));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        }
        if (fault == Fault::FullFilesystem)
            QVERIFY(disk.fill());
        const QStringList before = entriesOf(folder);
        const QString reason = systemErrorText(fault == Fault::SizeLimit ? EFBIG : ENOSPC);

        // The first chunk fits, the second does not.
        std::optional<FileSizeLimit> limit;
        if (fault == Fault::SizeLimit)
            limit.emplace(rlim_t(WriteBehind::kChunkBytes + 1000));
        const QByteArray piece = pattern(40000);
        {
            SafeFileWriter file(target);
            QVERIFY(file.open().ok);
            WriteBehind out(file);
            Outcome step = Outcome::success();
            qint64 handed = 0;
            for (; step.ok && handed < 8 * WriteBehind::kChunkBytes; handed += piece.size())
                step = out.write(piece);
            QVERIFY2(!step.ok, "the writer's failure never reached the caller");
            QCOMPARE(step.message, reason);
            QVERIFY(handed < 4 * WriteBehind::kChunkBytes);  // told at the next chunk or the one after
            QCOMPARE(out.room(10).message, reason);
            QCOMPARE(out.finish().message, reason);
            QVERIFY(!file.commit().ok);
        }
        limit.reset();
        QCOMPARE(fileBytes(target), QByteArray("old"));
        QCOMPARE(entriesOf(folder), before);
    }
};

QTEST_GUILESS_MAIN(WriteBehindTest)
#include "write_behind_test.moc"
