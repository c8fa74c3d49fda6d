// The window's command line: help and version printed and anything else refused with status 2, without a
// window and without a display, the toolkit's own options left to it.
#include "platform/program_version.h"
#include "ui/program_options.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

// The directory is a macro pasted to the name by literal concatenation, so the build must define
// it as a quoted string. The program has to be built there before the last test can start it.
const QString kProgram = QStringLiteral(VANTREL_BIN_DIR "/vantrel");

}  // namespace

// The parser and the filter for the toolkit's options are first called directly, on plain lists of
// arguments; the last test then runs the built program, where the two have to work together.
class ProgramOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");  // ProgramCommandLine::Action
        QTest::addColumn<QString>("error");
        using A = ProgramCommandLine::Action;
        QTest::newRow("none") << QStringList{} << int(A::Run) << "";
        QTest::newRow("--help") << QStringList{"--help"} << int(A::Help) << "";
        QTest::newRow("-h") << QStringList{"-h"} << int(A::Help) << "";
        QTest::newRow("--version") << QStringList{"--version"} << int(A::Version) << "";
        QTest::newRow("-V") << QStringList{"-V"} << int(A::Version) << "";
        // Help is chosen over version whatever their order: here -V comes first and still gives
        // way.
        QTest::newRow("help wins") << QStringList{"-V", "--help"} << int(A::Help) << "";
        QTest::newRow("unknown") << QStringList{"--port"} << int(A::UsageError) << "unknown option '--port'";
        // An error outranks help, so a later --help does not rescue a command line with a bad
        // option in it.
        QTest::newRow("unknown before help")
            << QStringList{"--bogus", "--help"} << int(A::UsageError) << "unknown option '--bogus'";
        QTest::newRow("a file") << QStringList{"run.txt"} << int(A::UsageError) << "unexpected argument 'run.txt'";
        // Help takes no joined value, so the whole argument, "=yes" included, counts as an unknown
        // option and is quoted so.
        QTest::newRow("help with a value")
            << QStringList{"--help=yes"} << int(A::UsageError) << "unknown option '--help=yes'";
        // 0 and 17 lie just outside the two ends of the range, one given as a separate argument
        // and one joined with "=". Both spellings have to end in the same message, with the
        // refused text quoted.
        QTest::newRow("meter 0") << QStringList{"--meter", "0"} << int(A::UsageError)
                                 << "--meter takes a meter's number, 1 to 16, not '0'";
        QTest::newRow("meter 17") << QStringList{"--meter=17"} << int(A::UsageError)
                                  << "--meter takes a meter's number, 1 to 16, not '17'";
        // With nothing after --meter there is no text to quote, so the message ends before its
        // "not" part.
        QTest::newRow("a meter without its number")
            << QStringList{"--meter"} << int(A::UsageError) << "--meter takes a meter's number, 1 to 16";
        // --meter takes the next argument as its value whatever it looks like. --help is therefore
        // refused as a number here and does not count as a request for help.
        QTest::newRow("a meter's number is not an option") << QStringList{"--meter", "--help"} << int(A::UsageError)
                                                           << "--meter takes a meter's number, 1 to 16, not '--help'";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        const ProgramCommandLine cl = parseProgramCommandLine(args);
        // QTEST needs the value and the column to be of the same type, so the action is cast to
        // int as it was in the rows.
        QTEST(int(cl.action), "action");
        QTEST(cl.error, "error");
    }

    void theMeterAskedFor()
    {
        QCOMPARE(parseProgramCommandLine({"--meter", "2"}).meter, std::optional<int>(2));
        QCOMPARE(parseProgramCommandLine({"--meter=16"}).meter, std::optional<int>(16));
        // The short spelling works too, and the number is kept when another option follows it.
        QCOMPARE(parseProgramCommandLine({"-m", "3", "-V"}).meter, std::optional<int>(3));
        QCOMPARE(parseProgramCommandLine({}).meter, std::nullopt);
        // A refused number leaves the meter empty, just as no option does. The two differ in the
        // action, which must be looked at before the meter is used.
        QCOMPARE(parseProgramCommandLine({"--meter", "0"}).meter, std::nullopt);
    }

    // What the toolkit may take is taken out before the display is looked for, with its value whatever
    // it looks like; what is left is ours to judge, on any platform.
    void toolkitOptionsTakenOut_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("ours kept") << QStringList{"-m", "2", "--help", "run.txt"}
                                   << QStringList{"-m", "2", "--help", "run.txt"};
        // One dash or two are both accepted, and each name goes together with the argument after
        // it: three pairs are dropped. --bogus is not the toolkit's, so it stays for the parser to
        // refuse.
        QTest::newRow("with values") << QStringList{"-platform", "offscreen", "--style", "fusion",
                                                    "-display",  ":1",        "--bogus"}
                                     << QStringList{"--bogus"};
        // --bogus is the window title here and goes with its option. Were it left behind, the
        // parser would refuse a correct command line.
        QTest::newRow("a value that looks like an option")
            << QStringList{"-qwindowtitle", "--bogus", "-V"} << QStringList{"-V"};
        // These take no value, so dropping one must not swallow its neighbour: --meter=3 follows
        // -widgetcount and has to survive.
        QTest::newRow("without values") << QStringList{"-reverse", "--nograb", "-widgetcount", "--meter=3"}
                                        << QStringList{"--meter=3"};
        // A joined value is part of the same argument, so nothing after it is taken as well.
        QTest::newRow("joined values") << QStringList{"-style=fusion", "--stylesheet=a.qss", "-fontengine=freetype"}
                                       << QStringList{};
        // An option that should have a value but is the last argument is dropped alone, without a
        // read past the end of the list.
        QTest::newRow("a value missing at the end") << QStringList{"-h", "-platform"} << QStringList{"-h"};
        // Names are matched whole: -platforms and -stylex are longer than the toolkit's names and
        // ---platform has a dash too many. The x after -platforms stays as well, since it is
        // nobody's value.
        QTest::newRow("only a name's beginning") << QStringList{"-platforms", "x", "-stylex", "---platform"}
                                                 << QStringList{"-platforms", "x", "-stylex", "---platform"};
    }
    void toolkitOptionsTakenOut()
    {
        QFETCH(QStringList, args);
        QTEST(withoutToolkitOptions(args), "left");
    }

    // The real program, as a terminal runs it. Help and version need no display at all: asked where
    // there is none, they print and exit 0 all the same.
    void theProgramAnswersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("display");  // false: no display to connect to
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString version = QStringLiteral("vantrel %1\n").arg(QLatin1StringView(kProgramVersion));
        // The expected text comes from the same function linked into this test, so the row checks
        // that the usage reaches standard output unchanged, not how it is worded.
        QTest::newRow("help, no display") << QStringList{"--help"} << false << 0 << programUsage() << "";
        QTest::newRow("version, no display") << QStringList{"-V"} << false << 0 << version << "";
        QTest::newRow("the toolkit's option kept")
            << QStringList{"-platform", "offscreen", "--version"} << true << 0 << version << "";
        // A refusal leaves standard output empty and puts two lines on standard error, so a script
        // that reads the output never takes an error for an answer.
        QTest::newRow("unknown option") << QStringList{"--samples", "3"} << true << 2 << ""
                                        << "vantrel: unknown option '--samples'\n"
                                           "Try 'vantrel --help' for more information.\n";
        // Refused as it is without a display too, the toolkit's own options passed over.
        QTest::newRow("unknown option, no display")
            << QStringList{"-platform", "xcb", "--bogus"} << false << 2 << ""
            << "vantrel: unknown option '--bogus'\nTry 'vantrel --help' for more information.\n";
        QTest::newRow("a meter out of range, no display")
            << QStringList{"--meter", "17"} << false << 2 << ""
            << "vantrel: --meter takes a meter's number, 1 to 16, not '17'\n"
               "Try 'vantrel --help' for more information.\n";
        QTest::newRow("an argument, no display")
            << QStringList{"-display", ":9", "run.txt"} << false << 2 << ""
            << "vantrel: unexpected argument 'run.txt'\nTry 'vantrel --help' for more information.\n";
    }
    void theProgramAnswersWithoutAWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, display);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without this the program could reach the desktop the test is run from, and the rows
        // without a display would prove nothing. With both variables gone, xcb has nothing to
        // connect to, while offscreen needs no display.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), display ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        // Set, as a desktop sets it: the toolkit's note on standard error when it is not is no part of the
        // answer.
        QTemporaryDir runtime;
        // The folder must outlive the program. It is removed when this function returns, which is
        // after the wait below.
        QVERIFY(runtime.isValid());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        program.setProcessEnvironment(env);
        program.start(kProgram, args);
        // This fails as well if the program could not be started, or if it opened a window and
        // stayed in its event loop instead of answering.
        QVERIFY(program.waitForFinished(60000));
        // Checked before the exit code, which means something only after a normal exit. The
        // toolkit aborts when it finds no display, so a program that asked for one too early is
        // caught here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        // Both streams are compared whole, final newline included, so a stray warning from the
        // toolkit fails the row too.
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), out);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), err);
    }
};

// The test runs on a core application without a GUI, so it needs no display itself and the
// functions it calls directly must work without one.
QTEST_GUILESS_MAIN(ProgramOptionsTest)
#include "program_options_test.moc"
