// Opening the program's files without ever blocking: a FIFO, a folder or a device at the name is
// refused at once with a reason, a regular file opens as usual.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_faults.h"
#include "platform/regular_file.h"

using namespace vantrel;

class RegularFileTest : public QObject {
    Q_OBJECT
private slots:
    // An open that blocks never returns: the alarm ends the test instead of hanging the run.
    void initTestCase() { ::alarm(60); }

    void onlyRegularFilesOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("flags");
        for (const char *kind : {"fifo", "folder", "device"}) {
            QTest::addRow("%s, read", kind) << kind << int(O_RDONLY);
            QTest::addRow("%s, write", kind) << kind << int(O_WRONLY | O_CREAT);
            QTest::addRow("%s, read and write", kind) << kind << int(O_RDWR | O_CREAT);
        }
    }
    void onlyRegularFilesOpen()
    {
        QFETCH(QString, kind);
        QFETCH(int, flags);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("BUFFER.SWP"));
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(makeNullDevice(path));
        const OutcomeOf<int> opened = openRegularFile(path, flags);
        QVERIFY(!opened.ok);
        QCOMPARE(opened.message, notRegularFileReason());

        QFile file(path);
        const Outcome error = openRegularFile(file, flags == O_RDONLY ? QIODevice::ReadOnly : QIODevice::ReadWrite);
        QVERIFY(!error.ok);
        QCOMPARE(error.message, notRegularFileReason());
        QVERIFY(!file.isOpen());
    }

    void regularFileOpensAndBlocksAsUsual()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        const OutcomeOf<int> created = openRegularFile(path, O_RDWR | O_CREAT);
        QVERIFY2(created.ok && created.value >= 0, qPrintable(created.message));
        QCOMPARE(::fcntl(created.value, F_GETFL) & O_NONBLOCK, 0);
        QVERIFY(::fcntl(created.value, F_GETFD) & FD_CLOEXEC);
        QCOMPARE(::write(created.value, "abc", 3), ssize_t(3));
        ::close(created.value);

        // Through a symbolic link too; a missing file is reported by the system's reason.
        const QString link = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(path, link));
        QFile file(link);
        QVERIFY(openRegularFile(file, QIODevice::ReadOnly).ok);
        QCOMPARE(file.readAll(), QByteArray("abc"));
        file.close();
        QFile missing(dir.filePath(QStringLiteral("missing")));
        const Outcome error = openRegularFile(missing, QIODevice::ReadOnly);
        QVERIFY(!error.ok);
        QVERIFY(!error.message.isEmpty() && error.message != notRegularFileReason());

        // WriteOnly starts the file afresh, as QFile does; Append keeps it.
        QFile append(path);
        QVERIFY(openRegularFile(append, QIODevice::WriteOnly | QIODevice::Append).ok);
        append.write("d");
        append.close();
        QFile check(path);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("abcd"));
        check.close();
        QFile rewrite(path);
        QVERIFY(openRegularFile(rewrite, QIODevice::WriteOnly).ok);
        rewrite.write("x");
        rewrite.close();
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(RegularFileTest)
#include "regular_file_test.moc"
