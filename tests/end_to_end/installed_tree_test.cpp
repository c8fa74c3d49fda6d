// An installed tree, made with cmake --install in a temporary prefix: the window logs, saves and keeps its
// settings in the user's data folder, reads its help from share/vantrel, and writes nothing beside bin/.
#include "window_driver.h"

#include "platform/program_files.h"
#include "ui/about_box.h"
#include "ui/help_viewer.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace vantrel;

namespace {

// Every path under a folder, relative to it, so a test sees what a run added.
QStringList treeOf(const QString &folder)
{
    // Hidden and system entries are included so that dot files and dangling links count as
    // additions too. Only names are compared, not contents: a file rewritten in place would not
    // show.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so two listings of the same tree compare equal only once
    // sorted.
    entries.sort();
    return entries;
}

}  // namespace

// All tests share one installed tree, made once in initTestCase. Those that run something from it,
// or open a window on it, end by comparing the tree with the first listing, so a path left behind
// by one test also fails the later comparisons.
class InstalledTreeTest : public QObject {
    Q_OBJECT
    QTemporaryDir prefix_;
    QStringList installed_;

    QString bin() const { return prefix_.path() + QStringLiteral("/bin"); }

private slots:
    void initTestCase()
    {
        QProcess install;
        install.start(QStringLiteral(VANTREL_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(VANTREL_BUILD_DIR), QStringLiteral("--prefix"),
                       prefix_.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        // Taken before anything from the tree has run, so this listing holds just what the install
        // step put there.
        installed_ = treeOf(prefix_.path());
        // Checks a few files by name, so an incomplete install fails here with the missing path as
        // its message rather than later in a test that needs it.
        for (const char *file :
             {"bin/vantrel", "bin/vantrel-meter-sim", "share/vantrel/VANTREL.HLP/100.html",
              "share/vantrel/scenarios/demo.sim", "share/applications/example.vantrel.Vantrel.desktop",
              "share/metainfo/example.vantrel.Vantrel.metainfo.xml", "share/icons/hicolor/48x48/apps/vantrel.png"})
            QVERIFY2(installed_.contains(QString::fromLatin1(file)), file);
    }

    void buildFolderStaysPortable()
    {
        // The build folder must serve as its own program folder, in contrast to the installed bin,
        // whose program folder lies in the user's data.
        const ProgramFolders f = locateProgramFolders(QStringLiteral(VANTREL_BIN_DIR));
        QCOMPARE(f.layout, ProgramLayout::Portable);
        QCOMPARE(f.programDir, QStringLiteral(VANTREL_BIN_DIR));
    }

    // Logging past a block, saving, help and Exit through the real window on the installed layout.
    void windowKeepsTheUsersFilesInTheDataFolder()
    {
        QTemporaryDir home;
        const QString documents = home.path() + QStringLiteral("/Documents");
        QDir().mkpath(documents);
        // These folders stand in for the user's real ones, which keeps the run inside the
        // temporary home. Documents is created beforehand because the export is saved there; the
        // data folder is left to makeProgramDir.
        const UserFolders user{home.path() + QStringLiteral("/data"), home.path(), documents};
        const ProgramFolders folders = locateProgramFolders(bin(), user);
        QCOMPARE(folders.layout, ProgramLayout::Installed);
        const QString data = home.path() + QStringLiteral("/data/vantrel");
        QCOMPARE(folders.programDir, data);
        // Comes before the window is made, because the buffer, its lock and the settings are all
        // expected in this folder.
        QVERIFY(makeProgramDir(folders).ok);

        WindowRig rig;
        rig.window = std::make_unique<MainWindow>(folders, &rig.link, &rig.dialogs, &rig.clock);
        rig.window->START_ACQUISITION();
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/BUFFER.SWP.lock")));
        ExpectedLog log;
        logSamples(rig, log, 1001);
        rig.window->STOP_ACQUISITION();
        // Records take 8 bytes each, so 1001 samples make 8008 bytes: the samples after the last
        // full block must be in the file as well.
        QCOMPARE(QFileInfo(data + QStringLiteral("/BUFFER.SWP")).size(), qint64(1001 * 8));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/BUFFER.RUN")));

        saveAs(rig, documents + QStringLiteral("/run.txt"));
        // The save dialog has to start in the user's documents, not in the data folder where the
        // program keeps its own files.
        QCOMPARE(rig.dialogs.saves.last().initialLocation, documents);
        QVERIFY(QFileInfo(documents + QStringLiteral("/run.txt")).size() > 0);

        rig.window->SHOW_HELP_CONTENTS();
        // Help is read from the installed share folder in place; it is not looked for in the data
        // folder.
        QCOMPARE(rig.window->helpViewer()->helpFolder(), prefix_.path() + QStringLiteral("/share/vantrel/VANTREL.HLP"));
        QCOMPARE(rig.window->helpViewer()->currentTopic(), 100);

        rig.window->showAbout();
        QVERIFY(rig.window->aboutBox()->detailsLabel->text().contains(QDir::toNativeSeparators(data)));
        rig.window->aboutBox()->CMD_OK->click();

        // The answer must be queued before EXIT_PROGRAM, which asks for confirmation; the settings
        // file is checked only after that exit.
        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.window->EXIT_PROGRAM();
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/DEFAULT.CFG")));
        QCOMPARE(treeOf(prefix_.path()), installed_);
    }

    // The installed executable itself, offscreen: it makes the data folder the XDG rule names.
    void installedProgramMakesItsDataFolder_data()
    {
        QTest::addColumn<bool>("xdgSet");
        QTest::newRow("XDG_DATA_HOME set") << true;
        QTest::newRow("XDG_DATA_HOME empty: ~/.local/share") << false;
    }
    void installedProgramMakesItsDataFolder()
    {
        QFETCH(bool, xdgSet);
        QTemporaryDir home;
        const QString xdg = home.path() + QStringLiteral("/xdg");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        // The variable is set in both rows, so a value inherited from the tester's environment
        // cannot decide the result. An empty one counts as not set, and the folder then falls
        // under HOME, which also points into the temporary home.
        env.insert(QStringLiteral("XDG_DATA_HOME"), xdgSet ? xdg : QString());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(bin() + QStringLiteral("/vantrel"));
        QVERIFY(program.waitForStarted());
        const QString data =
            xdgSet ? xdg + QStringLiteral("/vantrel") : home.path() + QStringLiteral("/.local/share/vantrel");
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(data).isDir(); }, 10000));
        // Making the folder is not enough: the program must still be running a moment later, so
        // one that creates it and then quits fails.
        QTest::qWait(300);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        // The tree is listed after this wait, so files written on the way out are caught too.
        program.waitForFinished();
        QCOMPARE(treeOf(prefix_.path()), installed_);
    }

    void installedSimulatorPlaysItsSharedDemo()
    {
        QProcess sim;
        // No scenario is named on the command line, so the simulator has to find the installed
        // demo by itself.
        sim.start(bin() + QStringLiteral("/vantrel-meter-sim"), {QStringLiteral("--rate"), QStringLiteral("50")});
        QVERIFY(sim.waitForStarted());
        // The pseudo-terminal's path comes once the scenario has been read.
        QVERIFY2(QTest::qWaitFor([&] { return sim.canReadLine() || sim.state() != QProcess::Running; }, 5000),
                 "no output");
        // The wait above also ends when the process dies, which avoids sitting out the full 5
        // seconds; this check tells the two outcomes apart and reports the simulator's own error
        // text.
        QVERIFY2(sim.state() == QProcess::Running, sim.readAllStandardError().constData());
        QVERIFY(sim.readLine().startsWith("/dev/pts/"));
        sim.terminate();
        QVERIFY(sim.waitForFinished());
        QCOMPARE(treeOf(prefix_.path()), installed_);
    }
};

// The full application object is needed here because the tests create real widgets.
QTEST_MAIN(InstalledTreeTest)
#include "installed_tree_test.moc"
