// The simulator as the program meets it: a pseudo-terminal that carries the scenario's frames,
// survives readers coming and going, keeps no backlog, and cleans up its link when told to stop.
#include "shown_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace vantrel;

namespace {

const QString kSimulator = QStringLiteral(VANTREL_BIN_DIR "/meter-sim");

// A reader with plain POSIX calls, as far from the simulator's own code as it gets.
class PtyReader {
public:
    explicit PtyReader(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK))
    {}
    explicit PtyReader(int fd) : fd_(fd) {}  // taken over: closed here
    PtyReader(const PtyReader &) = delete;
    PtyReader &operator=(const PtyReader &) = delete;
    ~PtyReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    // What arrives within timeoutMs (all of it, reading as it comes).
    QByteArray readFor(int timeoutMs)
    {
        QByteArray out;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(std::min<qint64>(50, deadline.remainingTime()))) > 0)
                out += readWaiting();
        }
        return out;
    }

    // What arrives until `done` holds for all of it, or timeoutMs is over: a wait for what is expected,
    // not a time the machine must keep to.
    template <typename Done> QByteArray readUntil(Done done, int timeoutMs)
    {
        QByteArray out;
        QDeadlineTimer deadline(timeoutMs);
        while (!done(out) && !deadline.hasExpired()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0)
                out += readWaiting();
        }
        return out;
    }

    QByteArray readWaiting()
    {
        QByteArray out;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd_, buf, sizeof buf)) > 0)
            out.append(buf, n);
        return out;
    }

private:
    int fd_;
};

// A pseudo-terminal made here stands in for a serial port: the simulator only sees a tty path. Its
// far end keeps whatever the simulator wrote until it is read, however late that is.
struct OwnPty {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);

    bool isOpen() const { return master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0; }
    QString device() const { return QString::fromLocal8Bit(ptsname(master)); }
};

}  // namespace

class MeterSimTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString writeScenario(const QString &text)
    {
        const QString path = dir_.filePath(QStringLiteral("test.sim"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
        return path;
    }

    // Starts the simulator and returns the pseudo-terminal path it prints, or "" on failure.
    static QString start(QProcess &sim, const QStringList &args)
    {
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(kSimulator, args);
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
            return {};
        return QString::fromLocal8Bit(sim.readLine()).trimmed();
    }

    static void stop(QProcess &sim)
    {
        if (sim.state() != QProcess::NotRunning) {
            ::kill(pid_t(sim.processId()), SIGTERM);
            sim.waitForFinished(5000);
        }
    }

    QStringList loopArgs()
    {
        return {QStringLiteral("--scenario"), writeScenario("func DCV\nshow 1.234 for 2 frames\nshow 2.345"),
                QStringLiteral("--rate"), QStringLiteral("10")};
    }

private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void sendsTheScenarioOnceThenExits()
    {
        // On a serial device, not the simulator's own pseudo-terminal: there a slot not read within one
        // frame period is dropped, as it should be (see the backlog test below), and a loaded machine
        // cannot promise this reader that period. The device keeps every byte until it is read.
        const QString script = "silence 1s\n"
                               "func DCV\nshow 1.234 for 3 frames\nshow -0.512 for 3 frames junk 2\n"
                               "garbage 12\nshow 2.000 for 3 frames split 4\n"
                               "func OHM\nprefix K\nshow 4.700 for 3 frames\n"
                               "prefix none\nfunc TEMP C\nshow 23.5 for 3 frames\nfunc DCV\non HOLD\n"
                               "show \" OF \" for 3 frames\n";
        OwnPty line;
        QVERIFY(line.isOpen());
        PtyReader reader(line.master);
        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(kSimulator,
                  {"--scenario", writeScenario(script), "--rate", "10", "--once", "--device", line.device()});
        QVERIFY(sim.waitForStarted(30000));

        QByteArray bytes;
        QDeadlineTimer deadline(60000);
        while (sim.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            bytes += reader.readFor(50);
            sim.waitForFinished(0);
        }
        bytes += reader.readWaiting();
        QCOMPARE(sim.state(), QProcess::NotRunning);
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);

        ShownText decoder;
        const QStringList frames = decoder.framesIn(bytes);
        QCOMPARE(frames.size(), 18);
        QCOMPARE(collapsed(frames),
                 (QStringList{"1.234 V", "-0.512 V", "2.000 V", "4.700 KOHM", "23.5 °C", "\" OF \" V HOLD"}));
        // 18 frames, 3 x 2 junk bytes and 12 bytes of garbage: nothing lost, nothing added.
        QCOMPARE(bytes.size(), 18 * kFrameLength + 6 + 12);
    }

    void removesItsLinkWhenTerminated_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("staleLink");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("Ctrl+C") << int(SIGINT) << false;
        QTest::newRow("replaces a stale link") << int(SIGTERM) << true;
    }
    void removesItsLinkWhenTerminated()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, staleLink);
        const QString link = dir_.filePath(QStringLiteral("COM1"));
        QFile::remove(link);
        if (staleLink)
            QVERIFY(QFile::link(dir_.filePath(QStringLiteral("gone")), link));

        QProcess sim;
        const QString pty = start(sim, loopArgs() << "--link" << link);
        QVERIFY(!pty.isEmpty());
        QCOMPARE(QFile::symLinkTarget(link), pty);
        PtyReader reader(link);
        QVERIFY(reader.isOpen());
        const auto showsFirstReading = [](const QByteArray &b) {
            return ShownText().framesIn(b).contains(QStringLiteral("1.234 V"));
        };
        QVERIFY(showsFirstReading(reader.readUntil(showsFirstReading, 30000)));

        ::kill(pid_t(sim.processId()), signalNumber);
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void leavesAFileInTheLinksPlaceAlone()
    {
        const QString link = dir_.filePath(QStringLiteral("COM2"));
        QFile file(link);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();

        QProcess sim;
        sim.start(kSimulator, loopArgs() << "--link" << link);
        QVERIFY(sim.waitForFinished(5000));
        QVERIFY(sim.exitCode() != 0);
        QVERIFY(QFile::exists(link) && !QFileInfo(link).isSymLink());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }

    // A program that stopped reading (or a port nobody has opened yet) finds the current frame, not
    // a backlog of old readings.
    void keepsNoBacklogForAReaderThatDoesNotRead()
    {
        QProcess sim;
        const QString pty = start(sim, loopArgs());
        QVERIFY(!pty.isEmpty());
        PtyReader reader(pty);
        QVERIFY(reader.isOpen());
        // Sending first (a loaded machine may start the simulator late), then left unread for the time
        // of several frames.
        QVERIFY(QTest::qWaitFor([&] { return !reader.readWaiting().isEmpty(); }, 10000));
        QTest::qSleep(2400);
        const QByteArray waiting = reader.readWaiting();
        stop(sim);
        QVERIFY2(waiting.size() > 0 && waiting.size() <= 2 * kFrameLength, qPrintable(QString::number(waiting.size())));
    }

    void survivesReadersComingAndGoing_data()
    {
        QTest::addColumn<bool>("qtSerialPort");
        QTest::newRow("plain reads") << false;
        QTest::newRow("QSerialPort, as the program opens it") << true;
    }
    // Every Start and Stop of the program opens and closes the port; the meter goes on regardless.
    void survivesReadersComingAndGoing()
    {
        QFETCH(bool, qtSerialPort);
        QProcess sim;
        const QString pty = start(sim, loopArgs());
        QVERIFY(!pty.isEmpty());
        for (int run = 0; run < 4; ++run) {
            QByteArray bytes;
            if (qtSerialPort) {
                QSerialPort port(pty);
                port.setBaudRate(4800);
                QVERIFY2(port.open(QIODevice::ReadOnly), qPrintable(port.errorString()));
                QDeadlineTimer deadline(30000);
                while (ShownText().framesIn(bytes).isEmpty() && !deadline.hasExpired()) {
                    if (port.waitForReadyRead(int(std::min<qint64>(100, deadline.remainingTime()))))
                        bytes += port.readAll();
                }
                port.close();
            } else {
                PtyReader reader(pty);
                QVERIFY(reader.isOpen());
                const auto anyFrame = [](const QByteArray &b) { return !ShownText().framesIn(b).isEmpty(); };
                bytes = reader.readUntil(anyFrame, 30000);
            }
            QVERIFY2(!ShownText().framesIn(bytes).isEmpty(), qPrintable(QStringLiteral("run %1").arg(run)));
        }
        QCOMPARE(sim.state(), QProcess::Running);
        stop(sim);
        QCOMPARE(sim.exitCode(), 0);
    }

    void sendsOnASerialDevice()
    {
        OwnPty line;
        QVERIFY(line.isOpen());
        PtyReader reader(line.master);
        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(kSimulator, loopArgs() << "--device" << line.device());
        QVERIFY(sim.waitForStarted(30000));

        const QByteArray bytes =
            reader.readUntil([](const QByteArray &b) { return collapsed(ShownText().framesIn(b)).size() >= 2; }, 30000);
        stop(sim);
        QCOMPARE(sim.exitCode(), 0);
        QVERIFY(sim.readAllStandardOutput().isEmpty());
        QCOMPARE(collapsed(ShownText().framesIn(bytes)).mid(0, 2), (QStringList{"1.234 V", "2.345 V"}));
    }

    // Installed, the simulator is plugged in where the window looks: the user's data folder, which a user
    // who starts the simulator first has not got yet. That folder is made as the window makes it; any
    // other missing folder stays a mistake.
    void makesTheInstalledProgramsFolderForItsLink_data()
    {
        QTest::addColumn<QString>("linkFolder");
        QTest::addColumn<bool>("made");
        QTest::newRow("the user's data folder") << "xdg/vantrel" << true;
        QTest::newRow("a folder of its own") << "xdg/elsewhere" << false;
        QTest::newRow("a folder inside the data folder") << "xdg/vantrel/more" << false;
    }
    void makesTheInstalledProgramsFolderForItsLink()
    {
        QFETCH(QString, linkFolder);
        QFETCH(bool, made);
        // An installed tree: the simulator in bin/ and the help in share/vantrel/.
        const QDir root(dir_.filePath(QStringLiteral("installed-") + QTest::currentDataTag()));
        QVERIFY(root.mkpath(QStringLiteral("usr/bin")) && root.mkpath(QStringLiteral("usr/share/vantrel/VANTREL.HLP")));
        const QString installed = root.filePath(QStringLiteral("usr/bin/vantrel-meter-sim"));
        QVERIFY(QFile::copy(kSimulator, installed));
        const QString link = root.filePath(linkFolder + QStringLiteral("/COM1"));

        QProcess sim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("xdg")));
        sim.setProcessEnvironment(env);
        sim.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        sim.start(installed, loopArgs() << "--link" << link);
        QVERIFY(sim.waitForStarted(5000));
        if (made) {
            QVERIFY(QTest::qWaitFor([&] { return QFileInfo(link).isSymLink(); }, 30000));
            QVERIFY(QFileInfo(QFileInfo(link).absolutePath()).isDir());
            stop(sim);
            QCOMPARE(sim.exitCode(), 0);
        } else {
            QVERIFY(sim.waitForFinished(30000));
            QVERIFY(sim.exitCode() != 0);
            QVERIFY(sim.readAllStandardError().contains("No such file or directory"));
            QVERIFY(!QFileInfo::exists(QFileInfo(link).absolutePath()));
        }
    }

    void refusesBadOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("rate zero") << QStringList{"--rate", "0"};
        QTest::newRow("rate not a number") << QStringList{"--rate", "fast"};
        QTest::newRow("missing scenario") << QStringList{"--scenario", "/nonexistent/x.sim"};
        QTest::newRow("device that is no serial port") << QStringList{"--device", "/dev/null"};
    }
    void refusesBadOptions()
    {
        QFETCH(QStringList, args);
        QProcess sim;
        sim.start(kSimulator, args);
        QVERIFY(sim.waitForFinished(5000));
        QVERIFY(sim.exitCode() != 0);
        QVERIFY(sim.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(MeterSimTest)
#include "meter_sim_test.moc"
