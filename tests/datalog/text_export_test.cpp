// WRITE_TEXT_LOG and the Save / Save As decisions: content and encoding of the file, failures that
// leave the old file alone and say which file, and the program's own files refused as targets.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

#include "buffer_fixture.h"
#include "datalog/sample_text.h"
#include "datalog/text_export.h"

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

enum class Fault { FolderIsAFile, TargetIsAFolder, DiskFull, BufferFileHole, BufferFileShort };

} // namespace

Q_DECLARE_METATYPE(Fault)

class TextExportTest : public QObject {
    Q_OBJECT
private slots:
    void fileFromFileAndMemory()
    {
        LoggedBuffer log(2010);
        QCOMPARE(log.buffer.BLOCK_COUNT, 2);
        QCOMPARE(log.buffer.BLOCK_POS, 11);
        const QString target = log.path("log.txt");
        const ExportResult r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.caption, QStringLiteral("Vantrel 1.0 - ") + target);
        QByteArray expected;
        for (qint64 n = 0; n < 2010; ++n)
            expected += exportLine(recordForSample(n)).toLatin1() + "\r\n";
        QCOMPARE(fileBytes(target), expected);
        QVERIFY(expected.contains("\xB0" "C\r\n") && expected.contains("\xB0" "F\r\n"));
        QVERIFY(!expected.contains("\xC2"));  // no UTF-8 degree sign

        // The second save replaces the file.
        logSamples(log.buffer, 2010, 2011);
        QVERIFY(WRITE_TEXT_LOG(log.buffer, target, log.dir.path()).ok);
        QCOMPARE(fileBytes(target).count('\n'), 2011);
    }

    void pendingBlockIsExportedFromMemory()
    {
        LoggedBuffer log(1000);
        // Block 1 cannot be written; the file holds only block 0.
        QVERIFY(QFile::remove(log.buffer.filePath));
        QVERIFY(QDir().mkpath(log.buffer.filePath));
        logSamples(log.buffer, 1000, 1999);
        QVERIFY(STORE_SAMPLE(log.buffer, recordForSample(1999)).blockWriteFailed);
        log.buffer.pendingBlocks[0] = recordBytes(0, 1000);  // stands in for block 0 the file lost
        const QString target = log.path("log.txt");
        QVERIFY(WRITE_TEXT_LOG(log.buffer, target, log.dir.path()).ok);
        const QList<QByteArray> lines = fileBytes(target).split('\n');
        QCOMPARE(lines.size(), 2001);
        QCOMPARE(QString::fromLatin1(lines[1999]), exportLine(recordForSample(1999)) + QLatin1Char('\r'));
    }

    void emptyBufferGivesEmptyFile()
    {
        LoggedBuffer log(0);
        const QString target = log.path("empty.txt");
        const ExportResult r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        QVERIFY(r.ok);
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(QFileInfo(target).size(), 0);
        QVERIFY(!r.caption.isEmpty());
    }

    void failureKeepsTheOldFileAndSaysWhich_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("namesBufferFile");
        QTest::newRow("folder is a regular file") << Fault::FolderIsAFile << false;
        QTest::newRow("target is a folder") << Fault::TargetIsAFolder << false;
        QTest::newRow("disk full") << Fault::DiskFull << false;
        QTest::newRow("buffer file with a hole") << Fault::BufferFileHole << true;
        QTest::newRow("buffer file cut short") << Fault::BufferFileShort << true;
    }
    void failureKeepsTheOldFileAndSaysWhich()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, namesBufferFile);
        LoggedBuffer log(1500);
        QString target = log.path("log.txt");
        QVERIFY(writeFile(target, "old contents\r\n"));
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        switch (fault) {
        case Fault::FolderIsAFile:
            target = log.path("log.txt/new.txt");
            break;
        case Fault::TargetIsAFolder:
            target = log.path("folder");
            QVERIFY(QDir().mkpath(target));
            break;
        case Fault::DiskFull: {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = saved;
            limit.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &limit);
            break;
        }
        case Fault::BufferFileHole:
            QVERIFY(QFile::resize(log.buffer.filePath, 4000));
            QVERIFY(QFile::resize(log.buffer.filePath, kBlockBytes));
            break;
        case Fault::BufferFileShort:
            QVERIFY(QFile::resize(log.buffer.filePath, 4000));
            break;
        }
        const int filesBefore = int(QDir(log.dir.path()).entryList(QDir::Files | QDir::Hidden).size());
        const ExportResult r = WRITE_TEXT_LOG(log.buffer, target, log.dir.path());
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);

        QVERIFY(!r.ok);
        QVERIFY(r.caption.isEmpty());
        QVERIFY2(r.message.contains(QDir::toNativeSeparators(target)), qPrintable(r.message));
        if (namesBufferFile)
            QVERIFY2(r.message.contains(QDir::toNativeSeparators(log.buffer.filePath)), qPrintable(r.message));
        QCOMPARE(fileBytes(log.path("log.txt")), QByteArray("old contents\r\n"));
        QCOMPARE(int(QDir(log.dir.path()).entryList(QDir::Files | QDir::Hidden).size()), filesBefore);  // no temporary left
    }

    void ownFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("buffer file") << "prog/BUFFER.SWP" << true;
        QTest::newRow("settings file, not there yet") << "prog/DEFAULT.CFG" << true;
        QTest::newRow("lock file") << "prog/BUFFER.SWP.lock" << true;
        QTest::newRow("buffer file by a roundabout path") << "prog/sub/../BUFFER.SWP" << true;
        QTest::newRow("buffer file through a link") << "link.txt" << true;
        QTest::newRow("settings file through a linked folder") << "linkdir/DEFAULT.CFG" << true;
        QTest::newRow("same name in another folder") << "BUFFER.SWP" << false;
    }
    void ownFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString programDir = dir.filePath(QStringLiteral("prog"));
        QVERIFY(QDir().mkpath(programDir + QStringLiteral("/sub")));
        SampleBuffer buffer;
        buffer.filePath = bufferFilePath(programDir);
        QVERIFY(logSamples(buffer, 0, 1005));
        QVERIFY(QFile::link(buffer.filePath, dir.filePath(QStringLiteral("link.txt"))));
        QVERIFY(QFile::link(programDir, dir.filePath(QStringLiteral("linkdir"))));
        const QByteArray before = fileBytes(buffer.filePath);

        const ExportResult r = WRITE_TEXT_LOG(buffer, dir.filePath(name), programDir);
        QCOMPARE(r.ok, !refused);
        QCOMPARE(fileBytes(buffer.filePath), before);
        if (refused) {
            QVERIFY(r.message.contains(QStringLiteral("own files")));
            QVERIFY(!QFileInfo::exists(programDir + QStringLiteral("/DEFAULT.CFG")));
            QVERIFY(!QFileInfo::exists(programDir + QStringLiteral("/BUFFER.SWP.lock")));
        }
    }

    void saveDecisions()
    {
        TextExportNames names;
        QVERIFY(saveLogNeedsDialog(names));
        SaveAsDialog d = saveAsDialog(names, QStringLiteral("/prog"));
        QCOMPARE(d.title, QStringLiteral("Save As"));
        QCOMPARE(d.filter, QStringLiteral("*.txt"));
        QCOMPARE(d.initialLocation, QStringLiteral("/prog"));

        QVERIFY(!acceptChosenName(names, QString()));  // cancelled
        QVERIFY(names.TEXT_FILE_NAME.isEmpty() && names.TEXT_DIALOG_PATH.isEmpty());

        QVERIFY(acceptChosenName(names, QStringLiteral("/home/u/run.txt")));
        QVERIFY(!saveLogNeedsDialog(names));
        QCOMPARE(saveAsDialog(names, QStringLiteral("/prog")).initialLocation, QStringLiteral("/home/u/run.txt"));
        names.TEXT_DIALOG_PATH.clear();
        QVERIFY(saveLogNeedsDialog(names));
    }
};

QTEST_GUILESS_MAIN(TextExportTest)
#include "text_export_test.moc"
