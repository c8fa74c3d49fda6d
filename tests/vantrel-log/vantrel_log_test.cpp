// vantrel-log end to end: the program itself against the meter simulator on a pseudo-terminal, with
// the real clock: its lines in both formats, its endings and its exit statuses.
#include "csv_rows.h"
#include "file_faults.h"
#include "folder_entries.h"
#include "left_over.h"
#include "meter_sim.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// What the simulator shows, in order: every line must be one of these, never going back.
constexpr char kScenario[] = "func DCV\nshow 1.234 for 2s\nshow -2.345 for 2s\nshow 3.456 for 600s\n";
const QStringList kShown{QStringLiteral("1.234"), QStringLiteral("-2.345"), QStringLiteral("3.456")};
const QRegularExpression kTextLine(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d [AP]M) {8}(-?\\d\\.\\d{3})V$"));

QString logger()
{
    return QStringLiteral(VANTREL_BIN_DIR "/vantrel-log");
}

// The values shown follow the scenario's order.
bool inScenarioOrder(const QStringList &values)
{
    qsizetype last = 0;
    for (const QString &v : values) {
        const qsizetype at = kShown.indexOf(v);
        if (at < last)
            return false;
        last = at;
    }
    return !values.isEmpty();
}

// Text lines: whole, the export's format, stamps one second apart; their values.
QStringList textValues(const QByteArray &bytes)
{
    if (!bytes.endsWith("\r\n"))
        return {};
    QStringList values;
    int lastSecond = -1;
    for (const QString &line : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto m = kTextLine.match(line);
        if (!m.hasMatch())
            return {};
        const int second =
            QTime::fromString(m.captured(1), QStringLiteral("hh:mm:ss AP")).msecsSinceStartOfDay() / 1000;
        if (lastSecond >= 0 && (second - lastSecond + 86400) % 86400 != 1)
            return {};
        lastSecond = second;
        values << m.captured(2);
    }
    return values;
}

// A folder whose name is not valid UTF-8, made and listed by its bytes: the program's text cannot name it.
constexpr char kUnspelledName[] = "bad\xff\xfe";

QByteArray unspelledFolderIn(const QString &parent)
{
    const QByteArray path = QFile::encodeName(parent) + '/' + kUnspelledName;
    return ::mkdir(path.constData(), 0755) == 0 ? path : QByteArray();
}

// A shell that enters that folder by its bytes, then runs the given command line there; $0 is the
// logger and $1 the port.
QStringList inUnspelledFolder(const QString &parent, const QString &command)
{
    return {QStringLiteral("-c"),
            QStringLiteral("cd \"$(printf '%s/bad\\377\\376' '%1')\" && %2").arg(parent, command)};
}

struct Run {
    QProcess process;
    int status = -1;
    QByteArray out, err;

    void start(const QStringList &args) { process.start(logger(), args); }
    bool finish(int ms = 30000)
    {
        if (!process.waitForFinished(ms))
            return false;
        status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        out = process.readAllStandardOutput();
        err = process.readAllStandardError();
        return true;
    }
};

}  // namespace

class VantrelLogTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MeterSim sim_;
    QString com1() const { return dir_.filePath(QStringLiteral("COM1")); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(sim_.start(dir_.path(), kScenario));
    }

    void samplesInBothFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("text") << "text";
        QTest::newRow("csv") << "csv";
    }
    void samplesInBothFormats()
    {
        QFETCH(QString, format);
        const QString file = dir_.filePath(QStringLiteral("log.") + format);
        QFile::remove(file);
        for (int pass = 0; pass < 2; ++pass) {  // the second appends, without a second CSV header
            Run run;
            run.start({QStringLiteral("--port"), com1(), QStringLiteral("--samples"), QStringLiteral("3"),
                       QStringLiteral("--format"), format, QStringLiteral("--output"), file});
            QVERIFY(run.finish());
            QCOMPARE(run.status, 0);
            QVERIFY(run.out.isEmpty());  // nothing else goes to standard output
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (format == u"text") {
            QCOMPARE(bytes.count("\r\n"), 6);
            const qsizetype third = bytes.indexOf('\n', bytes.indexOf('\n', bytes.indexOf('\n') + 1) + 1);
            for (const QByteArray &pass : {bytes.left(third + 1), bytes.mid(third + 1)}) {
                const QStringList values = textValues(pass);
                QCOMPARE(values.size(), 3);
                QVERIFY2(inScenarioOrder(values), qPrintable(values.join(u' ')));
            }
            return;
        }
        const QList<QStringList> rows = parsedByPython(file);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0], (QStringList{"date", "time", "value", "unit", "display", "utc_offset"}));
        QStringList values;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].size(), 6);
            // The real clock's offset for the day: the run is short, so no clock change falls in it.
            const int offset = QDateTime::currentDateTime().offsetFromUtc();
            QCOMPARE(rows[i][5], QStringLiteral("%1%2:%3")
                                     .arg(QChar(offset < 0 ? u'-' : u'+'))
                                     .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                     .arg(std::abs(offset) / 60 % 60, 2, 10, QLatin1Char('0')));
            QCOMPARE(rows[i][0], QDate::currentDate().toString(Qt::ISODate).left(8) + rows[i][0].mid(8));
            QCOMPARE(rows[i][3], QStringLiteral("V"));
            QCOMPARE(rows[i][2], rows[i][4]);  // volts without a prefix: the value is the display
            if (i <= 3)
                values << rows[i][4];
        }
        QVERIFY2(inScenarioOrder(values), qPrintable(values.join(u' ')));
    }

    // Ctrl+C, SIGTERM and SIGHUP end it with status 0 after the last whole line.
    void signalsLeaveWholeLines_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalsLeaveWholeLines()
    {
        QFETCH(int, signal);
        Run run;
        run.start({QStringLiteral("--port"), com1()});
        QVERIFY(QTest::qWaitFor([&] { return run.process.peek(1 << 16).count('\n') >= 2; }, 10000));
        ::kill(pid_t(run.process.processId()), signal);
        QVERIFY(run.finish());
        QCOMPARE(run.status, 0);
        QVERIFY2(textValues(run.out).size() >= 2, run.out.constData());
    }

    // The simulator goes (its link with it) and comes back: the same run goes on.
    void unplugAndReplugResumes()
    {
        Run run;
        run.start({QStringLiteral("--port"), com1(), QStringLiteral("--samples"), QStringLiteral("4")});
        QVERIFY(QTest::qWaitFor([&] { return run.process.peek(1 << 16).count('\n') >= 2; }, 10000));
        sim_.stop();
        QTest::qWait(2500);
        QVERIFY(sim_.start(dir_.path(), kScenario));
        QVERIFY(run.finish());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.count("\r\n"), 4);
        QVERIFY2(run.err.contains("is gone") && run.err.contains("is back"), run.err.constData());
    }

    // Killed in the middle of a run with --buffer: --dump writes out what it logged, and the next run
    // with the same buffer takes the run up and goes on after it.
    void runLeftBehindIsWrittenOutAndTakenUp()
    {
        const QString buffer = dir_.filePath(QStringLiteral("bench.swp"));
        Run killed;
        killed.start({"--port", com1(), "--buffer", buffer});
        QByteArray lines;
        QVERIFY(QTest::qWaitFor(
            [&] {
                lines += killed.process.readAllStandardOutput();
                return lines.count("\r\n") >= 3;
            },
            30000));
        QCOMPARE(::kill(pid_t(killed.process.processId()), SIGKILL), 0);
        QVERIFY(killed.finish());
        lines += killed.out;
        QVERIFY(QFile::exists(buffer + QStringLiteral(".run")));

        Run dump;
        dump.start({"--dump", buffer});
        QVERIFY(dump.finish());
        QCOMPARE(dump.status, 0);
        // Every line it wrote, and at most the one it was writing when it was killed.
        QVERIFY2(dump.out.startsWith(lines), dump.out.constData());
        QVERIFY(dump.out.count("\r\n") <= lines.count("\r\n") + 1);
        const qint64 kept = dump.out.count("\r\n");
        QVERIFY2(QString::fromLocal8Bit(dump.err).contains(
                     QStringLiteral("%1 samples of a run that did not end in %2").arg(kept).arg(buffer)),
                 dump.err.constData());

        Run goesOn;
        goesOn.start({"--port", com1(), "--buffer", buffer, "-n", "2"});
        QVERIFY(goesOn.finish());
        QCOMPARE(goesOn.status, 0);
        QVERIFY2(QString::fromLocal8Bit(goesOn.err).contains(QStringLiteral("Recovered %1 samples").arg(kept)),
                 goesOn.err.constData());
        Run after;
        after.start({"--dump", buffer, "--format", "csv"});
        QVERIFY(after.finish());
        QCOMPARE(after.out.count("\r\n"), kept + 2 + 1);  // the header, the run taken up and two more
        QVERIFY2(QString::fromLocal8Bit(after.err).contains(QStringLiteral("of a run that ended")),
                 after.err.constData());
    }

    // At its start vantrel-log clears what cut-off writes of its folder's own files left, as the window
    // does, and says nothing of it; a temporary that cannot be removed is named on standard error. One
    // written in the last minute, and a file of no name of the program's, are left alone.
    void leftOverTemporariesAreClearedAtStart_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("removable") << false;
        QTest::newRow("a read-only folder") << true;
    }
    void leftOverTemporariesAreClearedAtStart()
    {
        QFETCH(bool, readOnly);
        FullFilesystem disk("48m");  // a folder of its own for the program, to be mounted read-only
        SKIP_UNLESS_MOUNTED(disk);
        const QString program = disk.filePath(QStringLiteral("vantrel-log"));
        QVERIFY(QFile::copy(logger(), program));
        const QString old = disk.filePath(QStringLiteral(".DEFAULT.CFG.a1B2c3"));
        const QString fresh = disk.filePath(QStringLiteral(".BUFFER.SWP.Zz9Yy8"));
        const QString other = disk.filePath(QStringLiteral(".notes.txt.a1B2c3"));
        QVERIFY(leaveTemporary(old) && leaveTemporary(fresh, 0) && leaveTemporary(other));
        if (readOnly)
            QCOMPARE(
                ::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                0);
        QProcess run;
        run.start(program, {QStringLiteral("--port"), com1(), QStringLiteral("-n"), QStringLiteral("1")});
        QVERIFY(run.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(said));
        const QString told = QStringLiteral("A write that was cut off left its temporary file behind, and it cannot "
                                            "be removed: %1 (%2).")
                                 .arg(old, QString::fromLocal8Bit(std::strerror(EROFS)));
        QCOMPARE(said.contains(told), readOnly);
        QVERIFY2(readOnly || !said.contains(QStringLiteral("temporary")), qPrintable(said));
        QCOMPARE(QFileInfo::exists(old), readOnly);
        QVERIFY(QFileInfo::exists(fresh));
        QVERIFY(QFileInfo::exists(other));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such device") << QStringList{"--port", "/nonexistent/ttyUSB9", "-n", "1"} << 1
                                        << "Cannot open /nonexistent/ttyUSB9! No such device";
        QTest::newRow("output folder") << QStringList{"--port", "COM1", "--output", "/"} << 1 << "cannot open /:";
        QTest::newRow("bad rate") << QStringList{"--rate", "3"} << 2 << "--rate takes 1, 2, 5, 10, 30 or 60";
        QTest::newRow("unknown option") << QStringList{"--speed", "1"} << 2 << "unknown option '--speed'";
        QTest::newRow("argument") << QStringList{"COM1"} << 2 << "unexpected argument 'COM1'";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        Run run;
        run.start(args);
        QVERIFY(run.finish());
        QTEST(run.status, "status");
        QFETCH(QString, message);
        QVERIFY2(QString::fromLocal8Bit(run.err).contains(message), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // A slip of -b for -o: the text file named as the buffer file is left whole, and nothing is made beside it.
    void bufferSlipDestroysNothing()
    {
        QTemporaryDir work;
        const QString csv = work.filePath(QStringLiteral("important.csv"));
        QByteArray text;
        for (int i = 0; text.size() < 589'000; ++i)
            text += QByteArrayLiteral("2026-12-18,09:05:03,") + QByteArray::number(i) + ",V,1.234\r\n";
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        Run run;
        run.start({"--port", com1(), "--buffer", csv, "--samples", "2"});
        QVERIFY(run.finish());
        QCOMPARE(run.status, 1);
        QVERIFY2(QString::fromLocal8Bit(run.err).contains(csv + QStringLiteral(" is not a sample buffer")),
                 run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
        QCOMPARE(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"important.csv"});
    }

    // A name the program cannot spell is never turned into another: as its own folder it is refused before
    // anything is made; as the working directory its relative names keep their bytes; as an argument it
    // is a usage error.
    void unspelledFolderNamesKeepTheirBytes()
    {
        QTemporaryDir work;
        const QByteArray folder = unspelledFolderIn(work.path());
        QVERIFY(!folder.isEmpty());
        QFile program(logger());
        QVERIFY(program.open(QIODevice::ReadOnly));
        const QByteArray image = program.readAll();
        const QByteArray copy = folder + "/vantrel-log";
        const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL, 0755);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, image.constData(), size_t(image.size())), ssize_t(image.size()));
        ::close(fd);

        QProcess copied;
        copied.start(QStringLiteral("sh"), inUnspelledFolder(work.path(), QStringLiteral("exec ./vantrel-log "
                                                                                         "--port \"$1\" -n 1"))
                                               << logger() << com1());
        QVERIFY(copied.waitForFinished(30000));
        QCOMPARE(copied.exitCode(), 1);
        const QByteArray said = copied.readAllStandardError();
        QVERIFY2(said.contains("The folder of this program, ")
                     && said.contains("/bad\\xFF\\xFE, has a name that is "
                                      "not valid UTF-8"),
                 said.constData());
        QCOMPARE(entriesOf(folder), QList<QByteArray>{"vantrel-log"});
        QCOMPARE(entriesOf(QFile::encodeName(work.path())), QList<QByteArray>{kUnspelledName});

        QProcess relative;
        relative.start(
            QStringLiteral("sh"),
            inUnspelledFolder(work.path(), QStringLiteral("exec \"$0\" --port \"$1\" -n 2 -b log.swp -o log.txt"))
                << logger() << com1());
        QVERIFY(relative.waitForFinished(30000));
        QVERIFY2(relative.exitCode() == 0, relative.readAllStandardError().constData());
        QCOMPARE(entriesOf(folder), (QList<QByteArray>{"log.swp", "log.txt", "vantrel-log"}));
        struct stat st {};
        QCOMPARE(::stat((folder + "/log.swp").constData(), &st), 0);
        QCOMPARE(qint64(st.st_size), qint64(2 * 8));
        QCOMPARE(entriesOf(QFile::encodeName(work.path())), QList<QByteArray>{kUnspelledName});

        QProcess argument;
        argument.start(QStringLiteral("sh"),
                       {QStringLiteral("-c"),
                        QStringLiteral("exec \"$0\" --port \"$1\" -n 1 -o \"$(printf 'x\\377')\""), logger(), com1()});
        QVERIFY(argument.waitForFinished(30000));
        QCOMPARE(argument.exitCode(), 2);
        QVERIFY(argument.readAllStandardError().contains("the argument x\\xFF is not valid UTF-8"));
    }

    void helpGoesToStandardOutput()
    {
        Run run;
        run.start({QStringLiteral("--help")});
        QVERIFY(run.finish());
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("--buffer FILE") && run.out.contains("Exit status"));
    }

    // | head -n 2: two lines for the reader, status 0, no complaint.
    void closedPipeEndsQuietly()
    {
        QProcess shell;
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"), QStringLiteral("set -o pipefail; \"$0\" --port \"$1\" | head -n 2"),
                     logger(), com1()});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(textValues(shell.readAllStandardOutput()).size(), 2);
        QVERIFY2(!shell.readAllStandardError().contains("cannot"), "a complaint on standard error");
    }
};

QTEST_GUILESS_MAIN(VantrelLogTest)
#include "vantrel_log_test.moc"
