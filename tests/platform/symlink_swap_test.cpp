// A link swapped in replaces the old one in place, and a swap that fails leaves the name as it was and
// no temporary link behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include "platform/symlink_swap.h"

using namespace vantrel;

class SymlinkSwapTest : public QObject {
    Q_OBJECT
private slots:
    void replacesTheLinkAndAStaleTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("COM1"));
        const QString temp = path + QStringLiteral(".new");
        QVERIFY(QFile::link(QStringLiteral("/dev/ttyUSB0"), path));
        QVERIFY(QFile::link(QStringLiteral("/dev/left-over"), temp));

        QCOMPARE(swapInSymlink(path, QStringLiteral("/dev/ttyUSB1"), temp), 0);
        QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/ttyUSB1"));
        QVERIFY(!QFileInfo(temp).isSymLink());
    }

    void aFailedSwapLeavesTheNameAndNoTemporary()
    {
        QTemporaryDir dir;
        // A folder with something in it cannot be renamed over.
        const QString path = dir.filePath(QStringLiteral("COM2"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("COM2/inside")));
        const QString temp = path + QStringLiteral(".new");

        QCOMPARE_NE(swapInSymlink(path, QStringLiteral("/dev/ttyUSB0"), temp), 0);
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
        QVERIFY(!QFileInfo(temp).isSymLink());
    }

    void aMissingFolderGivesItsErrno()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/COM3"));
        QCOMPARE(swapInSymlink(path, QStringLiteral("/dev/ttyUSB0"), path + QStringLiteral(".new")), ENOENT);
    }
};

QTEST_GUILESS_MAIN(SymlinkSwapTest)
#include "symlink_swap_test.moc"
