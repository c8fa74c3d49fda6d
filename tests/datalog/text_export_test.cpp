// WRITE_TEXT_LOG and the Save / Save As decisions: content and encoding of the file, failures (a full
// disk, a size limit, a bad folder, a damaged buffer file) that leave the old file alone and say which
// file, targets refused (the program's own files, anything but a regular file), links saved through.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "buffer_fixture.h"
#include "datalog/csv_export.h"
#include "datalog/page_reader.h"
#include "datalog/sample_text.h"
#include "datalog/text_export.h"
#include "file_faults.h"
#include "graph/widgets/graph_image.h"
#include "line_text.h"
#include "platform/safe_file_writer.h"
#include "platform/system_error.h"

using namespace vantrel;

namespace {

// Creates the file or empties an existing one, then writes the bytes. A short write counts as
// failure. The file is closed when f goes out of scope, before the caller goes on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

enum class Fault { FolderIsAFile, TargetIsAFolder };
// Two ways to run out of room: a small filesystem filled to the end, which fails with ENOSPC, or a
// limit on file size, which fails with EFBIG.
enum class NoRoom { FullFilesystem, SizeLimit };
enum class Node { Device, Fifo, Socket, Folder };
// Image is used by ownFilesAreRefused only. The other tests choose between Text and everything
// else, so an Image row there would run the CSV export.
enum class Export { Text, Csv, Image };

// One exported line as the program writes it, line end included. The buffer has no terminating
// zero to rely on, so the length comes from the returned position.
QByteArray writtenBytes(const SampleRecord &record)
{
    char line[kMaxLineBytes];
    return QByteArray(line, writeExportLine(record, line) - line);
}

// Hidden lets a temporary with a leading dot show up, and System lists FIFOs, sockets and devices,
// which QDir leaves out otherwise. The order by name is fixed, so two lists can be compared
// directly.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A listening-less Unix socket bound at `path`; the descriptor is left to the test's end.
bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The name must be shorter than sun_path, not just fit it: the zeroed address then keeps a
    // terminating zero after the copy.
    if (fd < 0 || name.size() >= qsizetype(sizeof addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, name.constData(), name.size());
    // It is bind that creates the node in the filesystem. Nothing needs to listen, because the
    // tests only look at the kind of node.
    return ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
}

}  // namespace

// These let the enums be columns of the test tables. They stand outside the unnamed namespace
// because the macro specialises a Qt template, which has to be done at global scope.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(NoRoom)
Q_DECLARE_METATYPE(Node)
Q_DECLARE_METATYPE(Export)

class TextExportTest : public QObject {
    Q_OBJECT
private slots:
    void fileFromFileAndMemory()
    {
        LoggedBuffer log(2010);
        // 2010 samples are two full blocks of 1000 in the file and ten records in memory.
        // BLOCK_POS counts from 1, so the next free place is 11. The export has to join both
        // sources without a gap.
        QCOMPARE(log.buffer.BLOCK_COUNT, 2);
        QCOMPARE(log.buffer.BLOCK_POS, 11);
        const QString target = log.path("log.txt");
        const OutcomeOf<QString> r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        QVERIFY2(r.ok, qPrintable(r.message));
        // On success the value is a ready text with the path of the saved file in it. On failure
        // it is empty and message is filled instead.
        QCOMPARE(r.value, QStringLiteral("Vantrel 1.0 - ") + target);
        QByteArray expected;
        // The expected bytes are built line by line from the same samples, so a lost, doubled or
        // misplaced record at the seam between file and memory would show.
        for (qint64 n = 0; n < 2010; ++n)
            expected += exportLineText(recordForSample(n)).toLatin1() + "\r\n";
        QCOMPARE(fileBytes(target), expected);
        // The samples must include both temperature units, or the comparison would say nothing
        // about how the degree sign is encoded. In Latin-1 it is the single byte B0, in UTF-8 it
        // would be C2 B0.
        QVERIFY(expected.contains("\xB0"
                                  "C\r\n")
                && expected.contains("\xB0"
                                     "F\r\n"));
        QVERIFY(!expected.contains("\xC2"));  // no UTF-8 degree sign

        // The second save replaces the file.
        logSamples(log.buffer, 2010, 2011);
        QVERIFY(WRITE_TEXT_LOG(log.buffer, target, log.dir.path()).ok);
        QCOMPARE(fileBytes(target).count('\n'), 2011);
    }

    void pendingBlockIsExportedFromMemory()
    {
        // Exactly one block: it is complete and so already in the file, and the block in memory is
        // empty.
        LoggedBuffer log(1000);
        // Block 1 cannot be written; the file holds only block 0.
        QVERIFY(QFile::remove(log.buffer.filePath));
        QVERIFY(QDir().mkpath(log.buffer.filePath));
        // Logs 999 samples, which leaves the block one short. The last one is stored on its own
        // line so that the result of the store that triggers the write can be checked.
        logSamples(log.buffer, 1000, 1999);
        QVERIFY(STORE_SAMPLE(log.buffer, recordForSample(1999)).blockWriteFailed);
        // Block 1 was put among the pending blocks when its write failed. With block 0 added there
        // as well, no block has to come from the file, whose place a folder has taken.
        log.buffer.pendingBlocks[0] = recordBytes(0, 1000);  // stands in for block 0 the file lost
        const QString target = log.path("log.txt");
        QVERIFY(WRITE_TEXT_LOG(log.buffer, target, log.dir.path()).ok);
        const QList<QByteArray> lines = fileBytes(target).split('\n');
        // 2000 lines give 2001 parts, because the split leaves an empty one after the last line
        // feed. It also leaves the carriage return at the end of each line.
        QCOMPARE(lines.size(), 2001);
        QCOMPARE(QString::fromLatin1(lines[1999]), exportLineText(recordForSample(1999)) + QLatin1Char('\r'));
    }

    void emptyBufferGivesEmptyFile()
    {
        // With no samples the export still succeeds: the file is created with no bytes in it, and
        // the value is filled as for any other save.
        LoggedBuffer log(0);
        const QString target = log.path("empty.txt");
        const OutcomeOf<QString> r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        QVERIFY(r.ok);
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(QFileInfo(target).size(), 0);
        QVERIFY(!r.value.isEmpty());
    }

    void failureKeepsTheOldFileAndSaysWhich_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("namesBufferFile");
        QTest::newRow("folder is a regular file") << Fault::FolderIsAFile << false;
        QTest::newRow("target is a folder") << Fault::TargetIsAFolder << false;
    }
    void failureKeepsTheOldFileAndSaysWhich()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, namesBufferFile);
        LoggedBuffer log(1500);
        QString target = log.path("log.txt");
        QVERIFY(writeFile(target, "old contents\r\n"));
        switch (fault) {
        case Fault::FolderIsAFile:
            // The path goes on below log.txt, which is a regular file, so the folder for the new
            // file cannot exist.
            target = log.path("log.txt/new.txt");
            break;
        case Fault::TargetIsAFolder:
            // The target is now a folder, and log.txt beside it is the old file that must come
            // through unharmed.
            target = log.path("folder");
            QVERIFY(QDir().mkpath(target));
            break;
        }
        // Counted once the fault is in place. Folders are not counted, so the one made above makes
        // no difference, while a temporary left behind would raise the number.
        const int filesBefore = int(QDir(log.dir.path()).entryList(QDir::Files | QDir::Hidden).size());
        const OutcomeOf<QString> r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());

        QVERIFY(!r.ok);
        QVERIFY(r.value.isEmpty());
        QVERIFY2(r.message.contains(QDir::toNativeSeparators(target)), qPrintable(r.message));
        if (namesBufferFile)
            QVERIFY2(r.message.contains(QDir::toNativeSeparators(log.buffer.filePath)), qPrintable(r.message));
        // Read by its own name, because target points elsewhere by now.
        QCOMPARE(fileBytes(log.path("log.txt")), QByteArray("old contents\r\n"));
        QCOMPARE(int(QDir(log.dir.path()).entryList(QDir::Files | QDir::Hidden).size()),
                 filesBefore);  // no temporary left
    }

    // Stopped by its progress at any block, an export leaves the old file and no temporary, and fails
    // with nothing to tell; let run, it is told each block as the samples done grow to the total.
    void stoppedExportKeepsTheOldFile_data()
    {
        // stopAt is the call of carryOn at which the export is told to stop. 2500 samples make
        // three calls: two for the blocks in the file and a third for the 500 records in memory. 0
        // matches no call, so the export runs to its end.
        QTest::addColumn<Export>("kind");
        QTest::addColumn<int>("stopAt");
        QTest::newRow("text, first block") << Export::Text << 1;
        QTest::newRow("text, the current block") << Export::Text << 3;
        QTest::newRow("CSV, first block") << Export::Csv << 1;
        QTest::newRow("CSV, second block") << Export::Csv << 2;
        QTest::newRow("text, not stopped") << Export::Text << 0;
        QTest::newRow("CSV, not stopped") << Export::Csv << 0;
    }
    void stoppedExportKeepsTheOldFile()
    {
        QFETCH(Export, kind);
        QFETCH(int, stopAt);
        struct Stopping final : ExportProgress {
            int stopAt = 0;
            QList<qint64> told;
            bool carryOn(qint64 done, qint64 total) override
            {
                told << done;
                // A wrong total also answers no, so it would show up as a failed export in the
                // rows that are not stopped. The call is noted first, which makes the size of told
                // the number of this call.
                return total == 2500 && int(told.size()) != stopAt;
            }
        } progress;
        progress.stopAt = stopAt;
        LoggedBuffer log(2500);
        const QString target = log.path("log.out");
        QVERIFY(writeFile(target, "old contents\r\n"));
        const QStringList before = filesIn(log.dir.path());
        // The export has to set both numbers itself: -1 is no possible result, so a count left
        // untouched is noticed.
        ExportCount count{-1, -1};
        const OutcomeOf<QString> r = kind == Export::Text
                                         ? WRITE_TEXT_LOG(log.buffer, target, log.dir.path(), &count, progress)
                                         : exportCsvLog(log.buffer, target, log.dir.path(), &count, progress);
        QCOMPARE(filesIn(log.dir.path()), before);  // no temporary left
        if (stopAt) {
            QVERIFY(!r.ok);
            // An empty message tells a stop by the user's choice from a real failure, which has a
            // reason to report.
            QCOMPARE(r.message, QString());
            // After the refusal carryOn must not be called again.
            QCOMPARE(progress.told.size(), stopAt);
            QCOMPARE(fileBytes(target), QByteArray("old contents\r\n"));
            QCOMPARE(count.records, 0);  // the file holds nothing of this log: nothing counts as saved
        } else {
            QVERIFY2(r.ok, qPrintable(r.message));
            // The progress is the number of samples done, not the number of blocks, so the last
            // step is only 500.
            QCOMPARE(progress.told, (QList<qint64>{1000, 2000, 2500}));
            QCOMPARE(count.records, 2500);
            QVERIFY(fileBytes(target).endsWith(kind == Export::Text ? writtenBytes(recordForSample(2499))
                                                                    : csvSampleLine(recordForSample(2499), QDate())));
        }
    }

    // A few lines stay in a buffer until the end, a long log is written as it goes: both must fail whole,
    // whether the disk is really full or a size limit stops the file.
    // The buffer file damaged from outside: other bytes over records, zeros, a file cut short. Every
    // intact record is saved, each run of the others is one line where it lies (one run also when it
    // reaches into the next block), and both exports count what they left out.
    void damagedRecordsAreMarkedWhereTheyLie_data()
    {
        // The numbers are read in threes: 500, 10, 0 writes ten zeroed records from record 500 on.
        // A row may hold several threes, applied in turn.
        QTest::addColumn<QList<int>>("damage");  // first record, count, fill byte (-1: the file cut there)
        QTest::addColumn<QList<int>>("runs");    // first record, count of each run left out
        // Ten records of one byte and ten zeroed ones lie side by side, so they form one run of
        // 20: what the damage looks like does not split a run.
        QTest::newRow("other bytes, then zeros") << QList<int>{0, 10, 0xC8, 10, 10, 0} << QList<int>{0, 20};
        QTest::newRow("zeros among samples") << QList<int>{500, 10, 0} << QList<int>{500, 10};
        QTest::newRow("across two blocks") << QList<int>{995, 10, 0x7F} << QList<int>{995, 10};
        QTest::newRow("two runs in a block") << QList<int>{3, 1, 0x18, 900, 2, 0} << QList<int>{3, 1, 900, 2};
        QTest::newRow("last record of the file") << QList<int>{1999, 1, 0x40} << QList<int>{1999, 1};
        // Records 1200 to 1999 are missing from the file, which makes 800. Samples 2000 to 2499
        // are still in memory and come through whole.
        QTest::newRow("file cut in block 1") << QList<int>{1200, 0, -1} << QList<int>{1200, 800};
        QTest::newRow("file cut to nothing") << QList<int>{0, 0, -1} << QList<int>{0, 2000};
    }
    void damagedRecordsAreMarkedWhereTheyLie()
    {
        QFETCH(QList<int>, damage);
        QFETCH(QList<int>, runs);
        LoggedBuffer log(2500);
        {
            QFile file(log.buffer.filePath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            for (qsizetype i = 0; i < damage.size(); i += 3) {
                if (damage[i + 2] < 0) {
                    QVERIFY(file.resize(qint64(damage[i]) * kRecordBytes));
                    continue;
                }
                QVERIFY(file.seek(qint64(damage[i]) * kRecordBytes));
                const QByteArray bytes(damage[i + 1] * kRecordBytes, char(damage[i + 2]));
                QCOMPARE(file.write(bytes), bytes.size());
            }
        }
        QByteArray expected;
        QString pages[2];
        qint64 left = 0;
        for (int n = 0; n < 2500; ++n) {
            // Runs are pairs, so a start lies at an even place and a count at an odd one. In the
            // list 500, 10 the sample 10 is found at place 1 and is rightly taken as intact. A new
            // row must not use a start that equals an earlier count, as indexOf finds the first
            // match only.
            const qsizetype run = runs.indexOf(n);
            if (run >= 0 && run % 2 == 0) {
                const int count = runs[run + 1];
                expected += skippedRecordsText(count).toLatin1() + "\r\n";
                // An export has one line for the run, but a page shows one block, so the run is
                // cut at block borders. Ten records from 995 on give places 996 to 1000 on page 0
                // and 1 to 5 on page 1.
                for (int b = n / kBlockRecords; b <= (n + count - 1) / kBlockRecords; ++b) {
                    const int first = std::max(n, b * kBlockRecords) - b * kBlockRecords;
                    const int last = std::min(n + count, (b + 1) * kBlockRecords) - b * kBlockRecords;
                    pages[b] += unreadRecordsNotice(first + 1, last, log.buffer.filePath) + QStringLiteral("\r\n");
                }
                left += count;
                // The loop adds the last step itself, so the next sample looked at is the first
                // one after the run.
                n += count - 1;
                continue;
            }
            expected += exportLineText(recordForSample(n)).toLatin1() + "\r\n";
            // Only the two blocks in the file are compared as pages. The damage never reaches the
            // block in memory.
            if (n < 2 * kBlockRecords)
                pages[n / kBlockRecords] += pageLineText(recordForSample(n)) + QStringLiteral("\r\n");
        }

        for (int b = 0; b < 2; ++b) {
            const LogPage page = readPage(log.buffer, b);
            QCOMPARE(page.text, pages[b]);
            // A page counts as complete exactly when it carries no notice of unread records.
            QCOMPARE(page.complete, pages[b].contains(QStringLiteral("could not be read")) ? false : true);
        }
        ExportCount count{-1, -1};
        const OutcomeOf<QString> text = WRITE_TEXT_LOG(log.buffer, log.path("log.txt"), log.dir.path(), &count);
        QVERIFY2(text.ok, qPrintable(text.message));
        QCOMPARE(fileBytes(log.path("log.txt")), expected);
        QCOMPARE(count.skipped, left);
        // The records left out are part of records as well as of skipped, so the total stays 2500
        // however many are damaged.
        QCOMPARE(count.records, 2500);
        // Reset so that the CSV export cannot pass with the numbers left by the text export.
        count = {-1, -1};
        // The records left out count towards the progress as the written ones do.
        struct Told final : ExportProgress {
            QList<qint64> done;
            bool carryOn(qint64 d, qint64 total) override
            {
                done << d;
                return total == 2500;
            }
        } progress;
        QVERIFY(exportCsvLog(log.buffer, log.path("log.csv"), log.dir.path(), &count, progress).ok);
        QCOMPARE(count.skipped, left);
        QCOMPARE(count.records, 2500);
        // Progress may stand still but never go back, even where a damaged run cuts a block into
        // pieces.
        QVERIFY(std::is_sorted(progress.done.cbegin(), progress.done.cend()));
        QCOMPARE(progress.done.last(), 2500);
        const QByteArray csv = fileBytes(log.path("log.csv"));
        // The header, the intact records and one line for each run. With runs of 1 and 2 records
        // this is 1 + 2497 + 2 = 2500.
        QCOMPARE(csv.count("\r\n"), 1 + 2500 - left + runs.size() / 2);
        // The notice stands in the fifth column, after four empty ones, so the row keeps the shape
        // of the table. Only the first run is looked up by its text.
        QVERIFY(csv.contains(",,,," + skippedRecordsText(runs[1]).toUtf8() + ",\r\n"));
    }

    void noRoomKeepsTheOldFile_data()
    {
        QTest::addColumn<NoRoom>("noRoom");
        QTest::addColumn<int>("samples");
        QTest::newRow("full disk, a few lines") << NoRoom::FullFilesystem << 3;
        QTest::newRow("full disk, a long log") << NoRoom::FullFilesystem << 2500;
        QTest::newRow("size limit, a few lines") << NoRoom::SizeLimit << 3;
        QTest::newRow("size limit, a long log") << NoRoom::SizeLimit << 2500;
    }
    void noRoomKeepsTheOldFile()
    {
        QFETCH(NoRoom, noRoom);
        QFETCH(int, samples);
        LoggedBuffer log(samples);
        FullFilesystem disk;
        QString folder = log.dir.path();
        if (noRoom == NoRoom::FullFilesystem) {
            // The small filesystem has to be mounted for this, which not every machine allows. The
            // rows with a size limit need no mount and run regardless.
            SKIP_UNLESS_MOUNTED(disk);
            folder = disk.path();
        }
        const QString target = QDir(folder).filePath(QStringLiteral("log.txt"));
        const QByteArray old("old contents\r\n");
        QVERIFY(writeFile(target, old));
        // Filled only after the old file is in place, since there would be no room left to write
        // it. The file list is taken after that, so anything used to fill the disk is in it.
        if (noRoom == NoRoom::FullFilesystem)
            QVERIFY(disk.fill());
        const QStringList before = filesIn(folder);
        OutcomeOf<QString> r;
        if (noRoom == NoRoom::FullFilesystem) {
            r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        } else {
            // 30 bytes end within the second line of the short log, and 20000 well before the end
            // of the long one. The limit lasts for this block only, so the checks below run
            // without it.
            FileSizeLimit limit(samples < 100 ? 30 : 20000);  // the few lines take some 70 bytes
            r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        }
        QVERIFY(!r.ok);
        QVERIFY(r.value.isEmpty());
        QVERIFY2(
            r.message.startsWith(QStringLiteral("Cannot save the data log to ") + QDir::toNativeSeparators(target)),
            qPrintable(r.message));
        QCOMPARE(fileBytes(target), old);
        QCOMPARE(filesIn(folder), before);  // no temporary left
    }

    // A log of several chunks is written behind the lines being made: a write that fails there, or a
    // stop while a chunk is being written, ends the export at once, says the system's reason for a
    // failure, and leaves the old file with no temporary.
    void longExportFailsOrStopsWhole_data()
    {
        QTest::addColumn<Export>("kind");
        QTest::addColumn<int>("stopAt");     // the block after which the progress stops it, 0 for never
        QTest::addColumn<bool>("fullDisk");  // else a size limit when not stopped
        QTest::newRow("text, stopped") << Export::Text << 60 << false;
        QTest::newRow("CSV, stopped") << Export::Csv << 40 << false;
        QTest::newRow("text, size limit") << Export::Text << 0 << false;
        QTest::newRow("CSV, size limit") << Export::Csv << 0 << false;
        QTest::newRow("text, full disk") << Export::Text << 0 << true;
        QTest::newRow("CSV, full disk") << Export::Csv << 0 << true;
    }
    void longExportFailsOrStopsWhole()
    {
        QFETCH(Export, kind);
        QFETCH(int, stopAt);
        QFETCH(bool, fullDisk);
        // Static, so the samples are logged once for all rows. The exports only read the log,
        // which keeps the rows independent of each other.
        static LoggedBuffer log(100000);  // some 3 MB of text, 4 MB of CSV
        FullFilesystem disk;
        QString folder = log.dir.path();
        if (fullDisk) {
            SKIP_UNLESS_MOUNTED(disk);
            folder = disk.path();
        }
        const QString target = QDir(folder).filePath(QStringLiteral("log.out"));
        QVERIFY(writeFile(target, "old contents\r\n"));
        if (fullDisk)
            QVERIFY(disk.fill());
        const QStringList before = filesIn(folder);
        struct Stopping final : ExportProgress {
            int stopAt = 0;
            int told = 0;
            // The numbers passed in do not matter here, only how often the export asks. The count
            // starts at 1, so a stopAt of 0 never stops it.
            bool carryOn(qint64, qint64) override { return ++told != stopAt; }
        } progress;
        progress.stopAt = stopAt;
        // Optional, because only some rows set a limit, and because it must be lifted at a chosen
        // point: right after the export and before the checks.
        std::optional<FileSizeLimit> limit;
        // The limit falls inside the first chunk handed to the writer: the lines made meanwhile fill the
        // second chunk at most, which cannot be handed on before the first one's failure is known, so
        // the export ends well before its last block. (A limit in the second chunk leaves the failure to
        // be found only once the third, last chunk is made: a race, not a check.)
        if (!stopAt && !fullDisk)
            limit.emplace(200000);
        const OutcomeOf<QString> r = kind == Export::Text
                                         ? WRITE_TEXT_LOG(log.buffer, target, log.dir.path(), nullptr, progress)
                                         : exportCsvLog(log.buffer, target, log.dir.path(), nullptr, progress);
        limit.reset();
        QVERIFY(!r.ok);
        if (stopAt) {
            QCOMPARE(r.message, QString());
            // The writer may still be busy with a chunk at this point, yet the stop must take
            // effect at once, with no further call.
            QCOMPARE(progress.told, stopAt);
        } else {
            // The reason must be the system's own for the failed write, although that write
            // happens behind the making of the lines.
            const QString reason = systemErrorText(fullDisk ? ENOSPC : EFBIG);
            QCOMPARE(r.message, QStringLiteral("Cannot save the data log to %1: the file could not be written (%2).")
                                    .arg(QDir::toNativeSeparators(target), reason));
            // 100000 samples are 100 blocks, so an export that ran to its end would have asked 100
            // times. Fewer calls show that it noticed the failure on the way.
            QVERIFY2(progress.told < 100, "the export went on after the write failed");
        }
        QCOMPARE(fileBytes(target), QByteArray("old contents\r\n"));
        QCOMPARE(filesIn(folder), before);  // no temporary left
    }

    // The window lets the log go on while an export runs (it handles its events between two runs of
    // records). The file holds the log as it stood when the export came to its current block, and the
    // export's count and its last progress say how many records that is, whatever was logged meanwhile:
    // here the current block, cut in two by a damaged record, completes and the next one fills past the
    // cut.
    void theLogGoingOnLeavesTheFileAsTheLogStood_data()
    {
        QTest::addColumn<Export>("kind");
        QTest::newRow("text") << Export::Text;
        QTest::newRow("CSV") << Export::Csv;
    }
    void theLogGoingOnLeavesTheFileAsTheLogStood()
    {
        QFETCH(Export, kind);
        ExportCount count;
        // Exports the given log and returns the bytes of the file. A failure comes back as its
        // message, so the comparison below prints the reason. Each call writes count anew, which
        // leaves the numbers of the second export for the checks at the end.
        const auto exported = [&](LoggedBuffer &log, ExportProgress &progress) {
            const QString target = log.path("log.out");
            const OutcomeOf<QString> r = kind == Export::Text
                                             ? WRITE_TEXT_LOG(log.buffer, target, log.dir.path(), &count, progress)
                                             : exportCsvLog(log.buffer, target, log.dir.path(), &count, progress);
            return r.ok ? fileBytes(target) : QByteArray("failed: ") + r.message.toUtf8();
        };
        // Two equal logs: one stays as it is and gives the expected file, the other grows during
        // its export. 1990 samples are one block in the file and 990 records in memory.
        LoggedBuffer still(1990);
        LoggedBuffer going(1990);
        // An hour of 255 makes the record unreadable in both logs. It splits the block in memory
        // into samples 1000 to 1499 and 1501 to 1989, so the export asks for progress between the
        // two.
        for (LoggedBuffer *log : {&still, &going})
            log->buffer.BLOCK_RECORDS[500].bytes[0] = 0xFF;  // sample 1500: no time of day
        struct Going final : ExportProgress {
            SampleBuffer *buffer = nullptr;
            qint64 last = -1;
            bool logged = false;
            bool carryOn(qint64 done, qint64) override
            {
                last = done;
                // At 1500 the first part is done. The 600 new samples fill the last ten places,
                // then put 590 into the next block, over places 0 to 589 of the same memory. An
                // export that read the second part from there now would pick up new records. The
                // flag keeps this to a single time.
                if (done == 1500 && !logged)
                    logged = logSamples(*buffer, 1990, 2590);
                return true;
            }
        } progress;
        progress.buffer = &going.buffer;
        const QByteArray expected = exported(still, unwatchedExport());
        QCOMPARE(exported(going, progress), expected);
        QVERIFY(progress.logged);
        // The last progress names the 1990 samples of the log as it stood, not the 2590 it holds
        // by now.
        QCOMPARE(progress.last, 1990);
        QCOMPARE(count.records, 1990);
        QCOMPARE(count.skipped, 1);
    }

    void onlyARegularFileIsATarget_data()
    {
        QTest::addColumn<Node>("node");
        QTest::addColumn<QString>("kind");
        QTest::newRow("device") << Node::Device << "a device";
        QTest::newRow("FIFO") << Node::Fifo << "a named pipe (FIFO)";
        QTest::newRow("socket") << Node::Socket << "a socket";
        QTest::newRow("folder") << Node::Folder << "a folder";
    }
    void onlyARegularFileIsATarget()
    {
        QFETCH(Node, node);
        QFETCH(QString, kind);
        LoggedBuffer log(5);
        QString target = log.path("node");
        switch (node) {
        case Node::Device:
            // Making a device node usually takes special rights, so the row is skipped where that
            // fails.
            if (!makeNullDevice(target))
                QSKIP("cannot make a device node here");
            break;
        case Node::Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
            break;
        case Node::Socket:
            QVERIFY(makeSocket(target));
            break;
        case Node::Folder:
            QVERIFY(QDir().mkdir(target));
            break;
        }
        struct stat before {};
        // stat looks at the node without opening it. Opening a FIFO for writing would wait for a
        // reader and hang the test.
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);
        const QStringList files = filesIn(QFileInfo(target).absolutePath());

        // The check that can be made before a save and the save itself must give the same refusal,
        // word for word, so the two cannot drift apart.
        const Outcome refusal = checkExportTarget(target, log.dir.path(), kTextExport);
        const OutcomeOf<QString> r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        QVERIFY(!r.ok && !refusal.ok);
        QCOMPARE(r.message, refusal.message);
        QCOMPARE(r.message, QStringLiteral("Cannot save the data log to %1: it is %2, not a regular file. "
                                           "Choose a file name.")
                                .arg(QDir::toNativeSeparators(target), kind));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &after), 0);
        // The same inode and mode mean that the node was neither replaced by a new file nor
        // changed. Without this a save that renames a temporary over the target could go
        // unnoticed.
        QCOMPARE(after.st_ino, before.st_ino);  // the node is still the one it was
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(filesIn(QFileInfo(target).absolutePath()), files);
    }

    void linkIsSavedThrough_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("link to a file") << true;
        QTest::newRow("link to a file not there yet") << false;
    }
    void linkIsSavedThrough()
    {
        QFETCH(bool, fileExists);
        LoggedBuffer log(1500);
        const QString real = log.path("real.txt");
        const QString link = log.path("link.txt");
        if (fileExists)
            QVERIFY(writeFile(real, QByteArray(100000, 'x')));  // longer than the log: nothing of it may stay
        // A link may point to a file that does not exist, so this works in both rows. In the
        // second the save has to create the file at the far end.
        QVERIFY(QFile::link(real, link));
        const OutcomeOf<QString> r = WRITE_TEXT_LOG(log.buffer, link, log.dir.path());
        QVERIFY2(r.ok, qPrintable(r.message));
        // The link must still be a link. A save that put a new file in its place would leave
        // real.txt with the old contents.
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QByteArray expected;
        for (qint64 n = 0; n < 1500; ++n)
            expected += exportLineText(recordForSample(n)).toLatin1() + "\r\n";
        QCOMPARE(fileBytes(real), expected);
        // The complete list of names shows that no temporary is left, in a folder that also holds
        // the buffer file.
        QCOMPARE(filesIn(log.dir.path()), QStringList({"BUFFER.SWP", "link.txt", "real.txt"}));
    }

    // Save As, Export CSV and Save Graph Image share the refusal; its last sentence names their file.
    void ownFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<Export>("exportAs");
        QTest::addColumn<QString>("what");
        const QString text = QStringLiteral("the text log");
        QTest::newRow("buffer file") << "prog/BUFFER.SWP" << true << Export::Text << text;
        // Refused by its place alone: the settings file need not exist for its name to be
        // reserved.
        QTest::newRow("settings file, not there yet") << "prog/DEFAULT.CFG" << true << Export::Text << text;
        QTest::newRow("lock file") << "prog/BUFFER.SWP.lock" << true << Export::Text << text;
        QTest::newRow("buffer file by a roundabout path") << "prog/sub/../BUFFER.SWP" << true << Export::Text << text;
        QTest::newRow("buffer file through a link") << "link.txt" << true << Export::Text << text;
        QTest::newRow("settings file through a linked folder") << "linkdir/DEFAULT.CFG" << true << Export::Text << text;
        // The same file name outside the program folder is free, so it is the resolved path that
        // decides, not the name.
        QTest::newRow("same name in another folder") << "BUFFER.SWP" << false << Export::Text << text;
        const QString csv = QStringLiteral("the CSV file");
        QTest::newRow("CSV: buffer file") << "prog/BUFFER.SWP" << true << Export::Csv << csv;
        QTest::newRow("CSV: settings file through a linked folder")
            << "linkdir/DEFAULT.CFG" << true << Export::Csv << csv;
        QTest::newRow("CSV: same name in another folder") << "BUFFER.SWP" << false << Export::Csv << csv;
        const QString image = QStringLiteral("the image");
        QTest::newRow("image: settings file, not there yet") << "prog/DEFAULT.CFG" << true << Export::Image << image;
        QTest::newRow("image: lock file") << "prog/BUFFER.SWP.lock" << true << Export::Image << image;
        QTest::newRow("image: buffer file through a link") << "link.txt" << true << Export::Image << image;
        QTest::newRow("image: same name in another folder") << "DEFAULT.CFG" << false << Export::Image << image;
    }
    void ownFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QFETCH(Export, exportAs);
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString programDir = dir.filePath(QStringLiteral("prog"));
        // The folder sub is there only so that the roundabout path prog/sub/.. can be resolved.
        QVERIFY(QDir().mkpath(programDir + QStringLiteral("/sub")));
        SampleBuffer buffer;
        buffer.filePath = bufferFilePath(programDir);
        // 1005 samples complete one block, so the buffer file really exists and has contents that
        // a wrong save would destroy.
        QVERIFY(logSamples(buffer, 0, 1005));
        QVERIFY(QFile::link(buffer.filePath, dir.filePath(QStringLiteral("link.txt"))));
        QVERIFY(QFile::link(programDir, dir.filePath(QStringLiteral("linkdir"))));
        const QByteArray before = fileBytes(buffer.filePath);

        const QString target = dir.filePath(name);
        OutcomeOf<QString> r;
        switch (exportAs) {
        case Export::Text:
            r = WRITE_TEXT_LOG(buffer, target, programDir);
            break;
        case Export::Csv:
            r = exportCsvLog(buffer, target, programDir);
            break;
        case Export::Image:
            // The image goes through the general export with a writer of its own. A few bytes
            // stand in for a picture, since the refusal does not depend on the contents.
            r = writeExport(target, programDir, kGraphImageExport,
                            [](SafeFileWriter &file) { return file.write(QByteArrayLiteral("an image")); });
            break;
        }
        QCOMPARE(r.ok, !refused);
        // Checked in the accepted rows too: saving under the same name in another folder must not
        // touch the program's file.
        QCOMPARE(fileBytes(buffer.filePath), before);
        if (refused) {
            QCOMPARE(r.message, QStringLiteral("Cannot save the data log to %1: this is one of Vantrel's own files. "
                                               "Choose another name for %2.")
                                    .arg(QDir::toNativeSeparators(target), what));
            // The setup creates neither of these files, so finding one now would mean that the
            // refused export had made it.
            QVERIFY(!QFileInfo::exists(programDir + QStringLiteral("/DEFAULT.CFG")));
            QVERIFY(!QFileInfo::exists(programDir + QStringLiteral("/BUFFER.SWP.lock")));
        }
    }

    void saveDecisions()
    {
        TextExportNames names;
        // With no name chosen yet, Save has to ask for one just as Save As does.
        QVERIFY(saveLogNeedsDialog(names));
        SaveAsDialog d = saveAsDialog(names, QStringLiteral("/prog"));
        QCOMPARE(d.title, QStringLiteral("Save As"));
        QCOMPARE(d.filter, QStringLiteral("*.txt"));
        QCOMPARE(d.initialLocation, QStringLiteral("/prog"));

        // An empty name means the dialog was cancelled. It is turned down and neither field is
        // filled, so the next Save asks again.
        QVERIFY(!acceptChosenName(names, QString()));  // cancelled
        QVERIFY(names.TEXT_FILE_NAME.isEmpty() && names.TEXT_DIALOG_PATH.isEmpty());

        QVERIFY(acceptChosenName(names, QStringLiteral("/home/u/run.txt")));
        QVERIFY(!saveLogNeedsDialog(names));
        // Once a name is accepted the dialog opens at that file, and the program folder passed in
        // no longer matters.
        QCOMPARE(saveAsDialog(names, QStringLiteral("/prog")).initialLocation, QStringLiteral("/home/u/run.txt"));
        // Save needs both fields: clearing the path alone is enough to bring the dialog back,
        // although the name is still set.
        names.TEXT_DIALOG_PATH.clear();
        QVERIFY(saveLogNeedsDialog(names));
    }

    void bareNameTakesTheSuffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("bare name") << "/home/u/log"
                                   << "/home/u/log.txt";
        QTest::newRow("the suffix typed") << "/home/u/log.txt"
                                          << "/home/u/log.txt";
        QTest::newRow("another suffix") << "/home/u/log.dat"
                                        << "/home/u/log.dat";
        // Only the last part of the path is searched for a suffix, so the dot in u.v does not
        // count.
        QTest::newRow("a dot in the folder only") << "/home/u.v/log"
                                                  << "/home/u.v/log.txt";
        // A leading dot makes the name hidden and does not begin a suffix, so .log is still a bare
        // name and becomes .log.txt.
        QTest::newRow("hidden name") << "/home/u/.log"
                                     << "/home/u/.log.txt";
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void bareNameTakesTheSuffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(completeSuffix(chosen, kTextExport), saved);
        constexpr ExportKind csv{"Export", "*.csv", ".csv", "the CSV file"};
        // True for the bare names only, those that were given .txt above. For them the suffix must
        // come from the kind of export: /home/u/log becomes /home/u/log.csv.
        if (saved.endsWith(QLatin1String(".txt")) && !chosen.endsWith(QLatin1String(".txt")))
            QCOMPARE(completeSuffix(chosen, csv), chosen + QStringLiteral(".csv"));
    }
};

// No window is opened here: the dialogs are checked as plain values and the image export writes
// ready-made bytes, so a core application will do.
QTEST_GUILESS_MAIN(TextExportTest)
#include "text_export_test.moc"
