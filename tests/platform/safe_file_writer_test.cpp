// The one writer of whole files: bytes in order and at offsets, the descriptor handed over at the
// commit, and every failure leaving the target as it was, with no temporary behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_bytes.h"
#include "file_faults.h"
#include "left_over.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"
#include "platform/system_error.h"

using namespace vantrel;

namespace {

// How failureKeepsTheOldFile() brings the failure about. SizeLimit and FullFilesystem start from a
// good file at the target, while MissingFolder, Fifo and Folder make the target itself unusable.
enum class Fault { SizeLimit, FullFilesystem, MissingFolder, Fifo, Folder };
// Which call carries the bytes once open() has succeeded: write() for InOrder, writeAt() for
// AtOffset.
enum class Step { InOrder, AtOffset };

// Hidden is needed because temporaries begin with a dot, System because FIFOs and links that lead
// nowhere are left out otherwise. QDir sorts by name without regard to case, so two lists can be
// compared as they are.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Sets files up with plain QFile, so the starting state does not depend on the writer under test.
// The file is closed on return, before the test goes on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Lets the enums travel through addColumn() and QFETCH. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Step)

class SafeFileWriterTest : public QObject {
    Q_OBJECT
private slots:
    // A FIFO that were opened would wait for a reader: the alarm ends the test instead of hanging the run.
    void initTestCase() { ::alarm(60); }

    // write() goes on where it left off whatever writeAt() wrote meanwhile; a gap reads as zeros.
    void writesInOrderAndAtOffsets()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.bin"));
        // Longer than the 12 bytes written later, so a tail of the old file would show if the
        // target were overwritten in place.
        QVERIFY(writeFile(target, QByteArray(40, 'o')));
        SafeFileWriter file(target);
        QVERIFY(file.open().ok);
        QVERIFY(file.write(QByteArrayLiteral("abc")).ok);
        // This fills bytes 10 and 11, yet the next write() puts "de" at 3 and 4, right after
        // "abc", not at 12. The later writeAt(1) then turns the b into B, and bytes 5 to 9 are
        // never written.
        QVERIFY(file.writeAt(10, "XY", 2).ok);
        QVERIFY(file.write(QByteArrayLiteral("de")).ok);
        QVERIFY(file.writeAt(1, "B", 1).ok);
        QCOMPARE(fileBytes(target), QByteArray(40, 'o'));  // nothing shows before the commit
        QVERIFY(file.commit().ok);
        // The length is given because the literal holds zeros, at which a QByteArray made from the
        // bare string would end.
        QCOMPARE(fileBytes(target), QByteArray("aBcde\0\0\0\0\0XY", 12));
        QCOMPARE(entriesOf(dir.path()), QStringList{"out.bin"});
    }

    // A link is tried with an existing file behind it, so the last row covers both the replacement
    // and the link being kept.
    void handsOverItsDescriptor_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("new file") << false << false;
        QTest::newRow("replaces a file") << true << false;
        QTest::newRow("through a symbolic link") << true << true;
    }
    // The handed-over descriptor is the file now at the name, open for reading and writing in place.
    void handsOverItsDescriptor()
    {
        QFETCH(bool, existed);
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("BUFFER.SWP"));
        const QString link = dir.filePath(QStringLiteral("link"));
        if (existed) {
            QVERIFY(writeFile(file, QByteArray(100, 'o')));
            // These flags make mode 0640. A new file under the common umask 022 would get 0644 at
            // most, so finding 0640 later means it was carried over from the old file.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        if (throughLink)
            QVERIFY(QFile::link(file, link));
        const QString name = throughLink ? link : file;

        SafeFileWriter writer(name);
        QVERIFY(writer.open().ok);
        // Nine bytes at offset 8 make a file of 17, with a gap of eight zeros in front.
        QVERIFY(writer.writeAt(8, "block one", 9).ok);
        const OutcomeOf<int> held = writer.commitKeepingOpen();
        QVERIFY2(held.ok, qPrintable(held.message));
        // After this commit the descriptor belongs to the caller: the test goes on reading and
        // writing through it and closes it itself.
        const int fd = held.value;
        struct stat open {};
        struct stat named {};
        // stat() follows links, so with a link in the name this is the file behind it. Equal inode
        // numbers then show that the descriptor and the name lead to one file, not to a copy.
        QVERIFY(::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(name).constData(), &named) == 0);
        QCOMPARE(open.st_ino, named.st_ino);
        // Without this flag a program started later by the process would inherit the descriptor
        // and keep the file open.
        QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        if (existed)
            QCOMPARE(open.st_mode & 0777, mode_t(0640));  // the new file keeps the old one's permissions

        char back[17] = {};
        QCOMPARE(::pread(fd, back, sizeof back, 0), ssize_t(17));
        QCOMPARE(QByteArray(back, 17), QByteArray("\0\0\0\0\0\0\0\0block one", 17));
        // Offset 17 is the end of what was committed, so the file grows to 26 bytes. Reading it
        // back by name below shows that writes after the commit reach the file at the name.
        QVERIFY(writeAllAt(fd, 17, "block two", 9).ok);
        QVERIFY(syncToDisk(fd).ok);
        ::close(fd);
        QCOMPARE(fileBytes(name), QByteArray("\0\0\0\0\0\0\0\0block oneblock two", 26));
        // Where no link was made, nothing exists at that name and isSymLink() is false, so one
        // comparison serves all rows. With a link it shows that the file behind was replaced and
        // not the link.
        QCOMPARE(QFileInfo(link).isSymLink(), throughLink);
        const QStringList expected = throughLink ? QStringList{"BUFFER.SWP", "link"} : QStringList{"BUFFER.SWP"};
        QCOMPARE(entriesOf(dir.path()), expected);
    }

    // A large file replaced is let go after the rename, on a thread of its own: the new file is in
    // place at once, and in a moment no descriptor of the process holds the old one any more.
    void replacedLargeFileIsLetGo()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(writeFile(target, QByteArray(3 << 20, 'o')));
        QVERIFY(SafeFileWriter::writeWhole(target, "new").ok);
        QCOMPARE(fileBytes(target), QByteArray("new"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"log.txt"});
        // Linux shows the descriptor of a removed file in /proc/self/fd as a link to its old path
        // with " (deleted)" added, which tells the replaced file from the new one of the same
        // name.
        const QByteArray replaced = QFile::encodeName(target) + " (deleted)";
        const auto holdsReplaced = [&] {
            DIR *fds = ::opendir("/proc/self/fd");
            bool held = false;
            while (const dirent *fd = fds ? ::readdir(fds) : nullptr) {
                char name[4096];
                // The entries "." and ".." are no links, so the call gives -1 for them and the
                // test for n > 0 passes them over. readlinkat() puts no zero at the end, so the
                // name is built from the length n.
                const ssize_t n = ::readlinkat(::dirfd(fds), fd->d_name, name, sizeof name);
                held = held || (n > 0 && QByteArray(name, n) == replaced);
            }
            if (fds)
                ::closedir(fds);
            return held;
        };
        // The old file is closed on another thread, so its descriptor may still be there at the
        // first look. The check is repeated for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!holdsReplaced(), 5000);
    }

    void failureKeepsTheOldFile_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("reason");
        // True where open() turns the target down for what it is, false where the system reports
        // an error on the way. It is compared with refusedTarget().
        QTest::addColumn<bool>("refused");
        // The expected texts come from systemErrorText() too, so the comparison does not depend on
        // how the system words an error.
        const QString tooLarge = systemErrorText(EFBIG);
        const QString noRoom = systemErrorText(ENOSPC);
        QTest::newRow("size limit, in order") << Fault::SizeLimit << Step::InOrder << tooLarge << false;
        QTest::newRow("size limit, at an offset") << Fault::SizeLimit << Step::AtOffset << tooLarge << false;
        QTest::newRow("full file system, in order") << Fault::FullFilesystem << Step::InOrder << noRoom << false;
        QTest::newRow("full file system, at an offset") << Fault::FullFilesystem << Step::AtOffset << noRoom << false;
        QTest::newRow("missing folder") << Fault::MissingFolder << Step::InOrder << systemErrorText(ENOENT) << false;
        QTest::newRow("FIFO") << Fault::Fifo << Step::InOrder
                              << QStringLiteral("it is a named pipe (FIFO), not a regular file") << true;
        QTest::newRow("folder") << Fault::Folder << Step::AtOffset
                                << QStringLiteral("it is a folder, not a regular file") << true;
    }
    // The first failure is the answer of every later step, both commits fail, the name keeps what it
    // had and the folder holds nothing new.
    void failureKeepsTheOldFile()
    {
        QFETCH(Fault, fault);
        QFETCH(Step, step);
        QFETCH(QString, reason);
        QFETCH(bool, refused);
        QTemporaryDir plain;
        FullFilesystem full;
        if (fault == Fault::FullFilesystem)
            SKIP_UNLESS_MOUNTED(full);
        const QString folder = fault == Fault::FullFilesystem ? full.path() : plain.path();
        QString target = QDir(folder).filePath(QStringLiteral("out.bin"));
        const QByteArray old("the old bytes");
        switch (fault) {
        case Fault::SizeLimit:
        case Fault::FullFilesystem:
            QVERIFY(writeFile(target, old));
            break;
        case Fault::MissingFolder:
            // The folder "gone" is never made, so there is no place for the target or for a
            // temporary beside it.
            target = QDir(folder).filePath(QStringLiteral("gone/out.bin"));
            break;
        case Fault::Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            break;
        case Fault::Folder:
            QVERIFY(QDir().mkdir(target));
            break;
        }
        // Filled only now, as the old file had to find room first. The list of entries is taken
        // after this, so whatever the filling left is in both lists.
        if (fault == Fault::FullFilesystem)
            QVERIFY(full.fill());
        const QStringList before = entriesOf(folder);
        const QByteArray bytes(64 * 1024, 'n');

        SafeFileWriter file(target);
        Outcome first = file.open();
        QCOMPARE(file.refusedTarget(), refused);
        if (first.ok) {
            // The limit is set after open() and ends with this block, so the later steps run
            // without it. They must still fail, which shows that the first failure is remembered.
            // RLIM_INFINITY leaves the other rows unlimited.
            FileSizeLimit limit(fault == Fault::SizeLimit ? rlim_t(16 * 1024) : RLIM_INFINITY);
            // In order, 64 KiB run across the limit of 16 KiB, so the first part may still fit. At
            // an offset, the 4096 bytes start at 32 KiB, beyond the limit from the first byte.
            first = step == Step::InOrder ? file.write(bytes) : file.writeAt(32 * 1024, bytes.constData(), 4096);
            // Should the write itself succeed, the failure has to come out at the commit, and that
            // counts as the first one.
            if (first.ok)
                first = file.commit();
        }
        QVERIFY(!first.ok);
        QCOMPARE(first.message, reason);
        const Outcome later = file.write(bytes);
        QVERIFY(!later.ok);
        QCOMPARE(later.message, reason);
        QCOMPARE(file.commitKeepingOpen().message, reason);
        QCOMPARE(file.commit().message, reason);

        QCOMPARE(entriesOf(folder), before);
        // The other rows had no old bytes to compare, and opening the FIFO to read it would wait
        // for a writer.
        if (fault == Fault::SizeLimit || fault == Fault::FullFilesystem)
            QCOMPARE(fileBytes(target), old);
        // The static check gives the same reason without a writer, so a caller can ask beforehand.
        if (refused)
            QCOMPARE(SafeFileWriter::checkTarget(target).message, reason);
    }

    // What a writer that was cut off left beside its target goes at the next clearing: a regular file
    // named exactly as a temporary of one of the names, not written for a minute and held by no writer.
    // Anything else at such a name, and every other name, stays.
    void leftOversOfCutOffWrites_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind");  // file, young, writer, link, folder, fifo
        QTest::addColumn<bool>("removed");
        QTest::newRow("a temporary of DEFAULT.CFG") << ".DEFAULT.CFG.a1B2c3"
                                                    << "file" << true;
        QTest::newRow("a temporary of a name with dots") << ".log.2026.txt.ZZ09aa"
                                                         << "file" << true;
        QTest::newRow("written in the last minute") << ".DEFAULT.CFG.a1B2c3"
                                                    << "young" << false;
        // The name is left empty because the writer chooses its temporary's last characters
        // itself. The test reads the name from the folder.
        QTest::newRow("held by a writer that is alive") << QString() << "writer" << false;
        QTest::newRow("a link at such a name") << ".DEFAULT.CFG.a1B2c3"
                                               << "link" << false;
        QTest::newRow("a folder at such a name") << ".DEFAULT.CFG.a1B2c3"
                                                 << "folder" << false;
        QTest::newRow("a FIFO at such a name") << ".DEFAULT.CFG.a1B2c3"
                                               << "fifo" << false;
        QTest::newRow("five characters") << ".DEFAULT.CFG.a1B2c"
                                         << "file" << false;
        QTest::newRow("a character no temporary has") << ".DEFAULT.CFG.a1B-c3"
                                                      << "file" << false;
        QTest::newRow("more after the six") << ".DEFAULT.CFG.a1B2c3.bak"
                                            << "file" << false;
        QTest::newRow("no dot before the name") << "DEFAULT.CFG.a1B2c3"
                                                << "file" << false;
        QTest::newRow("a name that is not written") << ".OTHER.CFG.a1B2c3"
                                                    << "file" << false;
    }
    void leftOversOfCutOffWrites()
    {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        // Holds the file that the link row points to, outside the folder being cleared. If
        // clearing followed the link, the loss would show here.
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("kept.txt"));
        QVERIFY(writeFile(outside, "not ours"));
        QVERIFY(writtenAgo(outside, 120));
        SafeFileWriter writer(dir.filePath(QStringLiteral("DEFAULT.CFG")));
        if (kind == u"writer") {
            QVERIFY(writer.open().ok && writer.write(QByteArrayLiteral("half")).ok);
            // The target does not exist yet, so the temporary is the one entry. An empty folder
            // would give an empty string, which fails the next check.
            entry = entriesOf(dir.path()).value(0);
            QVERIFY(entry.startsWith(QStringLiteral(".DEFAULT.CFG.")));
        }
        const QString path = dir.filePath(entry);
        const QByteArray name = QFile::encodeName(path);
        if (kind == u"file" || kind == u"young")
            QVERIFY(leaveTemporary(path, kind == u"young" ? 5 : 120));
        else if (kind == u"link")
            QVERIFY(QFile::link(outside, path));
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // Sets the age for every kind: 120 seconds is past the minute, 5 is within it. The
        // writer's temporary is made old as well, so its age cannot be what keeps it; being held
        // is the one reason left.
        QVERIFY(writtenAgo(path, kind == u"young" ? 5 : 120));

        // Both names are passed in every row, and the call must succeed even where the entry
        // stays: leaving something alone is no failure.
        QVERIFY(
            removeLeftOverTemporaries(dir.path(), {QStringLiteral("DEFAULT.CFG"), QStringLiteral("log.2026.txt")}).ok);
        QCOMPARE(entriesOf(dir.path()).contains(entry), !removed);
        QCOMPARE(fileBytes(outside), QByteArray("not ours"));
        if (kind == u"writer") {
            QVERIFY(writer.commit().ok);  // its temporary was left to it
            QCOMPARE(fileBytes(dir.filePath(QStringLiteral("DEFAULT.CFG"))), QByteArray("half"));
        }
    }

    // A save clears what an earlier save to the same file left: beside the file its link leads to, as
    // the writer puts its temporary, and of that name only.
    void aSaveClearsItsOwnLeftOvers()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = dir.filePath(QStringLiteral("log.txt"));
        // real.txt is never made, so the link leads nowhere yet. The folder to clear must still be
        // found from it.
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("real.txt")), target));
        // The first is the one to go. The second lies in the right folder but belongs to another
        // name, and the third lies beside the link, where the writer puts no temporary.
        const QStringList left = {elsewhere.filePath(QStringLiteral(".real.txt.Q1w2E3")),
                                  elsewhere.filePath(QStringLiteral(".other.txt.Q1w2E3")),
                                  dir.filePath(QStringLiteral(".log.txt.Q1w2E3"))};
        for (const QString &path : left)
            QVERIFY(leaveTemporary(path));
        QVERIFY(SafeFileWriter::removeLeftOvers(target).ok);
        QCOMPARE(entriesOf(elsewhere.path()), QStringList{".other.txt.Q1w2E3"});
        QCOMPARE(entriesOf(dir.path()), QStringList({".log.txt.Q1w2E3", "log.txt"}));
    }

    // A temporary that cannot be removed is named, with the system's reason.
    void aLeftOverThatCannotBeRemovedIsTold()
    {
        FullFilesystem disk;  // a file system of its own, to be mounted read-only
        SKIP_UNLESS_MOUNTED(disk);
        const QStringList left = {disk.filePath(QStringLiteral(".DEFAULT.CFG.a1B2c3")),
                                  disk.filePath(QStringLiteral(".LIMITS.CFG.x9Y8z7"))};
        for (const QString &path : left)
            QVERIFY(leaveTemporary(path));
        const QByteArray where = QFile::encodeName(disk.path());
        // Done after the temporaries are in place, since nothing can be made here afterwards.
        // Linux refuses this remount while a file is open for writing. From now on a removal fails
        // with EROFS.
        QCOMPARE(::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        const QString readOnly = systemErrorText(EROFS);
        // One name is passed though two temporaries lie there, so the message must be the one for
        // a single file and leave the other unmentioned.
        const Outcome one = removeLeftOverTemporaries(disk.path(), {QStringLiteral("DEFAULT.CFG")});
        QCOMPARE(one.message, QStringLiteral("A write that was cut off left its temporary file behind, and it cannot "
                                             "be removed: %1 (%2).")
                                  .arg(QDir::toNativeSeparators(left[0]), readOnly));
        const Outcome two =
            removeLeftOverTemporaries(disk.path(), {QStringLiteral("DEFAULT.CFG"), QStringLiteral("LIMITS.CFG")});
        QVERIFY(!two.ok);
        QVERIFY2(two.message.startsWith(QStringLiteral("Writes that were cut off left their temporary files behind, "
                                                       "and these cannot be removed: ")),
                 qPrintable(two.message));
        // The paths are looked for one by one, so the order in which the message lists them does
        // not matter.
        for (const QString &path : left)
            QVERIFY(two.message.contains(QDir::toNativeSeparators(path) + QStringLiteral(" (") + readOnly + u')'));
    }
};

QTEST_GUILESS_MAIN(SafeFileWriterTest)
#include "safe_file_writer_test.moc"
