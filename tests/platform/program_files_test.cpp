// Where the program's files live: the executable's folder for a portable copy, the user's data folder and
// share/vantrel for an installed one.
#include "platform/program_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

// Builds small folder trees and checks which folders the program derives from them and from the
// user's settings. The values are single bits, so that a row can join them with | and makeTree can
// take them apart with &: HelpShared | BinNamed is 6, which makes bin and the shared help but none
// beside the executable. makeTree returns the executable's folder, and locateProgramFolders starts
// from there. Later tests cover names given as bytes, refused copies and the making of the
// program's folder.
enum Tree { HelpBeside = 1, HelpShared = 2, BinNamed = 4 };

// A tree under root: <root>/<bin or app>/ with the help beside it, in ../share/vantrel, both or neither.
QString makeTree(const QString &root, int tree)
{
    const QString exe = root + (tree & BinNamed ? QStringLiteral("/bin") : QStringLiteral("/app"));
    QDir().mkpath(exe);
    // VANTREL.HLP is a folder in spite of its dotted name, hence mkpath and not a file.
    if (tree & HelpBeside)
        QDir().mkpath(exe + QStringLiteral("/VANTREL.HLP"));
    // Seen from the executable's folder this is ../share/vantrel, because bin or app lies directly
    // under root.
    if (tree & HelpShared)
        QDir().mkpath(root + QStringLiteral("/share/vantrel/VANTREL.HLP"));
    return exe;
}

}  // namespace

// The user's folders are handed in through UserFolders or FolderBytes, so the results do not hang
// on the real home of whoever runs the tests.
class ProgramFilesTest : public QObject {
    Q_OBJECT
private slots:
    void layoutOfATree_data()
    {
        QTest::addColumn<int>("tree");
        QTest::addColumn<bool>("installed");
        QTest::newRow("build folder: help beside") << (HelpBeside | BinNamed) << false;
        // Installed takes three things together: a folder named bin, help in share/vantrel and no
        // help beside the executable. Each of the other rows lacks at least one of them.
        QTest::newRow("installed: help in share") << (HelpShared | BinNamed) << true;
        QTest::newRow("both help folders: the one beside wins") << (HelpBeside | HelpShared | BinNamed) << false;
        // A lone enumerator has the type Tree while the column holds int, hence the cast; values
        // joined with | are int already.
        QTest::newRow("neither help folder") << int(BinNamed) << false;
        QTest::newRow("share beside a folder not named bin") << int(HelpShared) << false;
        QTest::newRow("unpacked copy elsewhere") << int(HelpBeside) << false;
    }
    void layoutOfATree()
    {
        QFETCH(int, tree);
        QFETCH(bool, installed);
        QTemporaryDir root;
        const QString exe = makeTree(root.path(), tree);
        // Has to exist, or an installed copy would offer the home folder for the first save
        // instead.
        QDir().mkpath(root.path() + QStringLiteral("/home/Documents"));
        const UserFolders user{root.path() + QStringLiteral("/xdg"), root.path() + QStringLiteral("/home"),
                               root.path() + QStringLiteral("/home/Documents")};

        const ProgramFolders f = locateProgramFolders(exe, user);
        if (installed) {
            const QString shared = root.path() + QStringLiteral("/share/vantrel");
            QCOMPARE(f.layout, ProgramLayout::Installed);
            QCOMPARE(f.programDir, root.path() + QStringLiteral("/xdg/vantrel"));
            QCOMPARE(f.helpFolder, shared + QStringLiteral("/VANTREL.HLP"));
            QCOMPARE(f.scenarioFolder, shared + QStringLiteral("/scenarios"));
            QCOMPARE(f.firstSaveFolder, user.documents);
        } else {
            QCOMPARE(f.layout, ProgramLayout::Portable);
            QCOMPARE(f.programDir, exe);
            // Holds for the row without any help folder too: the path is where the help belongs,
            // not a sign that it is there.
            QCOMPARE(f.helpFolder, exe + QStringLiteral("/VANTREL.HLP"));
            QCOMPARE(f.scenarioFolder, exe + QStringLiteral("/scenarios"));
            QCOMPARE(f.firstSaveFolder, exe);
        }
    }

    void userDataFolder_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << "/data/me"
                             << "/data/me/vantrel";
        QTest::newRow("set with a trailing slash") << "/data/me/"
                                                   << "/data/me/vantrel";
        QTest::newRow("unset or empty") << ""
                                        << "/home/me/.local/share/vantrel";
        QTest::newRow("relative: ignored, as the XDG rule says") << "data"
                                                                 << "/home/me/.local/share/vantrel";
    }
    void userDataFolder()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        // The leading :: is needed, since the test slot of the same name hides the function inside
        // this class.
        QCOMPARE(::userDataFolder(UserFolders{xdgDataHome, QStringLiteral("/home/me"), QString()}), expected);
    }

    // Only bytes that come back whole from the program's text have a spelling; a message shows the rest by value.
    void namesByTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("spelled");
        QTest::addColumn<QString>("printed");
        QTest::newRow("ASCII") << QByteArray("/data/me") << true << "/data/me";
        QTest::newRow("UTF-8") << QByteArray("/d\xc3\xa4"
                                             "ten")
                               << true
                               << QString::fromUtf8("/d\xc3\xa4"
                                                    "ten");
        QTest::newRow("Latin-1 byte") << QByteArray("/d\xe4"
                                                    "ten")
                                      << false << "/d\\xE4ten";
        // C3 opens a sequence of two bytes and the second is missing, so decoding could not give
        // the same byte back.
        QTest::newRow("cut sequence at the end") << QByteArray("/d\xc3") << false << "/d\\xC3";
        // The literal is split because a hex escape takes in every hex digit that follows: "\xafb"
        // would be read as one escape.
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf"
                                                      "b")
                                        << false << "/a\\xC0\\xAFb";
        QTest::newRow("surrogate") << QByteArray("/\xed\xa0\x80") << false << "/\\xED\\xA0\\x80";
    }
    void namesByTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, spelled);
        // QTEST compares with the column named here, which is why "printed" is not fetched above.
        QTEST(printableFileName(bytes), "printed");
        const std::optional<QString> name = spelledFileName(bytes);
        QCOMPARE(name.has_value(), spelled);
        // A spelling is only of use if it leads back to the same file, so encoding it must give
        // the very bytes it came from.
        if (name)
            QCOMPARE(QFile::encodeName(*name), bytes);
    }

    // A refused copy has no folder for its files, and nothing makes one for it.
    void refusedFoldersMakeNothing()
    {
        QTemporaryDir root;
        // The byte FF does not occur in UTF-8, so this folder has no spelling and the copy is
        // refused.
        const QByteArray bad = QFile::encodeName(root.path()) + "/x\xff";
        const ProgramFolders f = locateProgramFolders(FolderBytes{bad, QByteArray(), QByteArray("/home/me")});
        QVERIFY(!f.usable.ok && !f.usable.message.isEmpty());
        QVERIFY(f.programDir.isEmpty());
        QCOMPARE(makeProgramDir(f).message, f.usable.message);
        // An empty folder must give an empty path. Joined blindly, it would become /BUFFER.SWP, or
        // a file in whatever folder is current.
        QCOMPARE(ownFilePath(f.programDir, kBufferFileName), QString());
        QCOMPARE(comLinkPath(f.programDir, 1), QString());
        // With no folder nothing counts as the program's own, not even one of its own file names.
        QVERIFY(!isOwnFile(QStringLiteral("BUFFER.SWP"), f.programDir));
    }

    void missingDocumentsFolderOpensTheSaveDialogAtHome()
    {
        QTemporaryDir root;
        // The installed layout is chosen because a portable copy saves beside the executable and
        // never looks at Documents, which is left unmade here.
        const QString exe = makeTree(root.path(), HelpShared | BinNamed);
        const UserFolders user{QString(), root.path(), root.path() + QStringLiteral("/Documents")};
        QCOMPARE(locateProgramFolders(exe, user).firstSaveFolder, root.path());
    }

    void programDirIsMadeOnFirstUse()
    {
        QTemporaryDir root;
        // Neither a nor b exists yet, so the whole chain has to be made.
        ProgramFolders f = portableFolders(root.path() + QStringLiteral("/a/b/vantrel"));
        QVERIFY(makeProgramDir(f).ok);
        QVERIFY(QFileInfo(f.programDir).isDir());
        QVERIFY(makeProgramDir(f).ok);  // there already

        QFile blocker(root.path() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Two different obstacles: first a file stands at the folder's own path, then the same
        // file stands where a parent folder should be. The first is reported as no folder, the
        // second as one that can't be made.
        f.programDir = blocker.fileName();
        QVERIFY(makeProgramDir(f).message.contains(QStringLiteral("not a folder")));
        f.programDir = blocker.fileName() + QStringLiteral("/vantrel");
        QVERIFY(makeProgramDir(f).message.startsWith(QStringLiteral("Cannot make the folder for your files")));
    }
};

QTEST_GUILESS_MAIN(ProgramFilesTest)
#include "program_files_test.moc"
