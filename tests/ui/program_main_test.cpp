// The window's start-up before any window: the folders it runs with, and a folder whose name it cannot
// spell refused in a box before a file is touched.
#include "ui/program_main.h"

#include "folder_entries.h"
#include "scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

class ProgramMainTest : public QObject {
    Q_OBJECT
private slots:
    // Each folder a layout takes its files from, named with bytes that are not UTF-8 (made by those
    // bytes, as a user's file manager would): refused and said, with nothing made in it, beside it or in
    // the working directory.
    void unspelledFolderIsRefused_data()
    {
        QTest::addColumn<QByteArray>("part");  // which folder gets the bad name: exe, xdg or home
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("said");
        QTest::newRow("portable copy") << QByteArray("exe") << false << "The folder of this program, ";
        QTest::newRow("installed, XDG_DATA_HOME") << QByteArray("xdg") << true << "XDG_DATA_HOME, ";
        QTest::newRow("installed, home without XDG_DATA_HOME") << QByteArray("home") << true << "Your home folder, ";
    }
    void unspelledFolderIsRefused()
    {
        QFETCH(QByteArray, part);
        QFETCH(bool, installed);
        QFETCH(QString, said);
        QTemporaryDir root;
        const QByteArray base = QFile::encodeName(root.path());
        const QByteArray bad = base + "/bad\xff\xfe";
        QCOMPARE(::mkdir(bad.constData(), 0755), 0);
        FolderBytes given;
        if (installed) {
            QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/bin")));
            QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/share/vantrel/VANTREL.HLP")));
            given.executableDir = base + "/bin";
        } else {
            given.executableDir = bad;
        }
        given.xdgDataHome = part == "xdg" ? bad : QByteArray();
        given.home = part == "home" ? bad : base + "/home";
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.path()));
        const QList<QByteArray> before = entriesOf(base);

        ScriptedDialogs dialogs;
        const std::optional<ProgramFolders> folders = startUpFolders(given, dialogs);
        QVERIFY(QDir::setCurrent(here));
        QVERIFY(!folders);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, MessageIcon::Critical);
        const QString text = dialogs.messages[0].text;
        QVERIFY2(text.startsWith(said + root.path()
                                 + QStringLiteral("/bad\\xFF\\xFE, has a name that is not valid "
                                                  "UTF-8")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("so it does not log")));
        QCOMPARE(entriesOf(base), before);
        QCOMPARE(entriesOf(bad), QList<QByteArray>{});
    }

    // What the layout does not use may be unspellable: a portable copy ignores the home folder, and an
    // installed one with its own XDG_DATA_HOME opens the save dialog in its data folder.
    void unspelledFolderTheLayoutDoesNotUse()
    {
        QTemporaryDir root;
        const QByteArray base = QFile::encodeName(root.path());
        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/app")));
        ScriptedDialogs dialogs;
        const std::optional<ProgramFolders> portable =
            startUpFolders({base + "/app", QByteArray(), base + "/home\xff"}, dialogs);
        QVERIFY(portable);
        QCOMPARE(portable->programDir, root.path() + QStringLiteral("/app"));

        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/bin")));
        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/share/vantrel/VANTREL.HLP")));
        const std::optional<ProgramFolders> installed =
            startUpFolders({base + "/bin", base + "/data", base + "/home\xff"}, dialogs);
        QVERIFY(installed);
        QCOMPARE(installed->programDir, root.path() + QStringLiteral("/data/vantrel"));
        QVERIFY(QFileInfo(installed->programDir).isDir());
        QCOMPARE(installed->firstSaveFolder, installed->programDir);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A start takes the next free meter; one asked for that is open comes to the front if it can, and
    // is otherwise said, with the status the program ends with.
    void theMeterAStartOpens()
    {
        QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
        QTemporaryDir copy;
        const ProgramFolders located = portableFolders(copy.path());
        ScriptedDialogs dialogs;
        QStringList asked;
        bool comesForward = true;
        const auto bringForward = [&](const QString &dir) {
            asked << dir;
            return comesForward;
        };
        const MeterStart first = startUpMeter(located, std::nullopt, dialogs, bringForward);
        QVERIFY(first.claim.taken() && !first.status);
        const MeterStart second = startUpMeter(located, std::nullopt, dialogs, bringForward);
        QCOMPARE(second.claim.folders.meter, 2);
        QVERIFY(asked.isEmpty());

        const MeterStart again = startUpMeter(located, 2, dialogs, bringForward);
        QCOMPARE(again.status, std::optional<int>(0));
        QCOMPARE(asked, QStringList{second.claim.folders.programDir});
        QVERIFY(dialogs.messages.isEmpty());

        comesForward = false;
        const MeterStart elsewhere = startUpMeter(located, 1, dialogs, bringForward);
        QCOMPARE(elsewhere.status, std::optional<int>(1));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, MessageIcon::Critical);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("Meter 1 (%1) is open in a window of Vantrel, process %2 on this computer. A meter is "
                                "logged by one window or vantrel-log at a time: close that one first, or open another "
                                "meter.")
                     .arg(QDir::toNativeSeparators(copy.path()))
                     .arg(QCoreApplication::applicationPid()));
    }
};

QTEST_MAIN(ProgramMainTest)
#include "program_main_test.moc"
