// The serial link on a real pseudo-terminal, reached through a COM1 link in a program folder of its own.
#include "meter/serial/qt_serial_link.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// The meter's side of the line: the pty master. Raw, so bytes written before the link opens really wait
// in the driver as they would from a meter, instead of in a half-typed line.
class Pty {
public:
    Pty()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        slave_ = QString::fromLocal8Bit(::ptsname(master_));
        termios t{};
        ::tcgetattr(master_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
    }
    ~Pty() { hangUp(); }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool ok() const { return master_ >= 0 && !slave_.isEmpty(); }
    QString slave() const { return slave_; }
    bool send(const QByteArray &bytes) const
    {
        return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    termios lineSettings() const
    {
        termios t{};
        ::tcgetattr(master_, &t);  // a pty master reports its slave's settings
        return t;
    }
    // What an unplugged adapter looks like: the line is hung up and reads see end of file, not an error.
    bool hangUpLine() const
    {
        const int fd = ::open(QFile::encodeName(slave_).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const bool ok = fd >= 0 && ::ioctl(fd, TIOCVHANGUP) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }
    void hangUp()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    QString slave_;
};

double processCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

bool linkCom1(const QTemporaryDir &dir, const QString &target)
{
    QFile::remove(dir.filePath("COM1"));
    return QFile::link(target, dir.filePath("COM1"));
}

// A program folder whose COM1 links to a pty, and the serial link of that folder.
struct MeterOnCom1 {
    QTemporaryDir dir;
    std::unique_ptr<Pty> meter;
    QtSerialLink link{dir.path()};

    // A new pty under COM1, as an adapter plugged in (again) appears.
    bool plugIn()
    {
        meter = std::make_unique<Pty>();
        return meter->ok() && linkCom1(dir, meter->slave());
    }
    // The pty goes, and COM1 is left pointing at nothing: the freed pty number may soon serve another
    // program on this machine, which must not look like the meter coming back.
    bool unplug()
    {
        QSignalSpy lost(&link, &SerialLink::deviceLost);
        meter->hangUp();
        return linkCom1(dir, dir.filePath("unplugged")) && lost.wait(2000);
    }
};

// Opens COM 1 of programDir in a child process that gave up root for the user nobody: what the link
// says then, or "opened".
QByteArray openAsNobody(const QString &programDir)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(out[0]);
        QByteArray detail = "could not give up root";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            QtSerialLink link(programDir);
            const Outcome opened = link.open();
            detail = opened.ok ? QByteArray("opened") : opened.message.toUtf8();
        }
        [[maybe_unused]] auto written = ::write(out[1], detail.constData(), size_t(detail.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray detail;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        detail.append(buf, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return detail;
}

}  // namespace

class QtSerialLinkTest : public QObject {
    Q_OBJECT
private slots:
    // A pty keeps 8 data bits and no parity whatever it is told, so only speed and stop bits show here.
    void opensThroughLinkWithSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("twoStops");
        QTest::newRow("meter") << "4800,n,8,1" << int(B4800) << false;
        QTest::newRow("even 7 2") << "9600,e,7,2" << int(B9600) << true;
        QTest::newRow("odd 5 1") << "1200,O,5,1" << int(B1200) << false;
    }
    void opensThroughLinkWithSettings()
    {
        QFETCH(QString, settings);
        QFETCH(int, speed);
        QFETCH(bool, twoStops);
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        QCOMPARE(f.link.resolvedDevice(1), f.meter->slave());
        f.link.setPortNumber(1);
        QVERIFY(f.link.setSettings(settings));
        const Outcome opened = f.link.open();
        QVERIFY2(opened.ok, qPrintable(opened.message));
        QVERIFY(f.link.isOpen());

        const termios t = f.meter->lineSettings();
        QCOMPARE(int(cfgetispeed(&t)), speed);
        QCOMPARE(bool(t.c_cflag & CSTOPB), twoStops);

        f.link.close();
        QVERIFY(!f.link.isOpen());
        f.link.close();  // closing twice is harmless
    }

    void refusedSettingsKeepTheLast()
    {
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        QVERIFY(f.link.setSettings("9600,n,8,1"));
        QVERIFY(!f.link.setSettings("9600,n,8"));
        QVERIFY(!f.link.setSettings("fast,n,8,1"));
        QVERIFY(f.link.open().ok);
        const termios t = f.meter->lineSettings();
        QCOMPARE(int(cfgetispeed(&t)), int(B9600));
    }

    void portNamesWithoutLinks()
    {
        QTemporaryDir dir;
        QtSerialLink link(dir.path());
        QCOMPARE(link.resolvedDevice(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(link.resolvedDevice(4), QStringLiteral("/dev/ttyS3"));
        QCOMPARE(link.resolvedDevice(0), QString());
        QCOMPARE(link.resolvedDevice(5), QString());
        // A dangling link still names the device it wants.
        QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("COM2")));
        QCOMPARE(link.resolvedDevice(2), dir.filePath("gone"));
    }

    // Notifications come only once the threshold is reached, and a read then takes all that waits,
    // at 9 and at 10 bytes alike.
    void thresholdChunks()
    {
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        f.link.setThreshold(9);
        QVERIFY(f.link.open().ok);
        QSignalSpy spy(&f.link, &SerialLink::notified);

        QVERIFY(f.meter->send("ABCDE"));
        QTest::qWait(200);
        QCOMPARE(spy.count(), 0);
        QVERIFY(f.meter->send("FGHI"));
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(f.link.readAll(), QByteArray("ABCDEFGHI"));

        f.link.setThreshold(10);
        QCOMPARE(f.link.threshold(), 10);
        QVERIFY(f.meter->send("123456789"));
        QTest::qWait(200);
        QCOMPARE(spy.count(), 1);
        QVERIFY(f.meter->send("0"));
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(f.link.readAll(), QByteArray("1234567890"));

        // Lowering the threshold below what already waits announces it without another byte.
        QVERIFY(f.meter->send("xyz"));
        QTest::qWait(200);
        QCOMPARE(spy.count(), 2);
        f.link.setThreshold(3);
        QVERIFY(spy.wait(2000));
        QCOMPARE(f.link.readAll(), QByteArray("xyz"));
    }

    void discardOnOpenDropsStaleBytes()
    {
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        f.link.discardInput();  // closed: nothing to do, nothing goes wrong
        QVERIFY(f.link.readAll().isEmpty());

        QVERIFY(f.meter->send("stale bytes from before the start"));
        QTest::qWait(50);
        QVERIFY(f.link.open().ok);
        QSignalSpy spy(&f.link, &SerialLink::notified);
        QVERIFY(f.meter->send("123456789"));
        QVERIFY(spy.wait(2000));
        QCOMPARE(f.link.readAll(), QByteArray("123456789"));

        QVERIFY(f.meter->send("more stale"));
        QTest::qWait(100);
        f.link.discardInput();
        QVERIFY(f.link.readAll().isEmpty());
    }

    void openErrorsSayWhatToFix_data()
    {
        QTest::addColumn<QString>("entry");  // what COM1 is: "dir", "file", "link-missing", "link-dir", "link-file"
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing device") << "link-missing"
                                        << "No such device";
        QTest::newRow("link to a directory") << "link-dir"
                                             << "is a directory";
        QTest::newRow("link to a regular file") << "link-file"
                                                << "is a regular file";
        QTest::newRow("regular file as COM1") << "file"
                                              << "is a regular file";
        QTest::newRow("directory as COM1") << "dir"
                                           << "is a directory";
    }
    void openErrorsSayWhatToFix()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath(entry.startsWith("link") ? "ttyUSB7" : "COM1");
        if (entry.endsWith("dir"))
            QVERIFY(QDir().mkdir(target));
        if (entry.endsWith("file")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (entry.startsWith("link"))
            QVERIFY(linkCom1(dir, target));

        QtSerialLink link(dir.path());
        const Outcome opened = link.open();
        QVERIFY(!opened.ok);
        QVERIFY(!link.isOpen());
        const QString &detail = opened.message;
        QVERIFY2(detail.contains(target), qPrintable(detail));
        QVERIFY2(detail.contains(reason), qPrintable(detail));
    }

    void busyAndUnknownPorts()
    {
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        QVERIFY(f.link.open().ok);
        QtSerialLink second(f.dir.path());
        const Outcome refused = second.open();
        QVERIFY(!refused.ok);
        const QString &busy = refused.message;
        QVERIFY2(busy.contains(f.meter->slave() + " is busy"), qPrintable(busy));
        // The holder is this process, through the lock file the first link keeps.
        QVERIFY2(busy.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())), qPrintable(busy));

        second.setPortNumber(5);
        const Outcome unknown = second.open();
        QVERIFY(!unknown.ok);
        QVERIFY2(unknown.message.contains("no COM 5"), qPrintable(unknown.message));
        second.setPortNumber(1);
        f.link.close();
        const Outcome freed = second.open();
        QVERIFY(freed.ok);
        QVERIFY(freed.message.isEmpty());
    }

    // Run as someone outside the device's group (a child process that gives up root), the refusal
    // names the group to join.
    void permissionDeniedNamesTheGroup()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to become another user");
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        QVERIFY(
            QFile::setPermissions(f.dir.path(), QFile::permissions(f.dir.path()) | QFile::ExeOther | QFile::ReadOther));
        const group *dialout = ::getgrnam("dialout");
        if (!dialout)
            QSKIP("no group 'dialout' on this machine");
        const QByteArray device = QFile::encodeName(f.meter->slave());
        QVERIFY(::chown(device.constData(), 0, dialout->gr_gid) == 0);
        QVERIFY(::chmod(device.constData(), 0660) == 0);

        const QByteArray detail = openAsNobody(f.dir.path());

        QVERIFY2(detail.contains("Permission denied on " + f.meter->slave().toUtf8()), detail.constData());
        QVERIFY2(detail.contains("Add your user to the group 'dialout' and log in again."), detail.constData());
    }

    // A lock file left by a program that ended, in the shared lock folder and owned by another user (so
    // that the serial library cannot take it away for this one): the refusal says it is stale, whose
    // it is and what to remove, not that another program is using the device.
    void staleLockFileOfAnotherUserIsNamed()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to leave a lock file as another user");
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        QVERIFY(
            QFile::setPermissions(f.dir.path(), QFile::permissions(f.dir.path()) | QFile::ExeOther | QFile::ReadOther));
        const QByteArray device = QFile::encodeName(f.meter->slave());
        QVERIFY(::chmod(device.constData(), 0666) == 0);
        // Where the serial library keeps the locks of /dev/pts/N.
        const QString lockPath =
            QStringLiteral("/var/lock/LCK..") + f.meter->slave().mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
        const QFileInfo lockFolder(QStringLiteral("/var/lock"));
        if (!lockFolder.isDir() || !lockFolder.isWritable())
            QSKIP("no shared lock folder at /var/lock");
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(QByteArray::number(ended) + "\nminicom\n\n");
        lock.close();
        const auto removeLock = qScopeGuard([&lockPath] { QFile::remove(lockPath); });

        const QByteArray detail = openAsNobody(f.dir.path());

        const QByteArray shownPath = QFileInfo(lockPath).canonicalFilePath().toUtf8();
        QVERIFY2(detail.contains(device + " is locked by a stale lock file, " + shownPath + ", owned by root"),
                 detail.constData());
        QVERIFY2(detail.contains(QByteArray::number(ended) + ", no longer runs"), detail.constData());
        QVERIFY2(detail.contains("rm " + shownPath), detail.constData());
        QVERIFY(QFileInfo::exists(lockPath));  // told about, never taken away behind the user's back
    }

    // A lock file in the shared lock folder that a kill left empty, naming no process. The serial library
    // refuses the port for it; the refusal says so, and once the file has stood a few seconds it is
    // offered for removal, after which the port opens.
    void anEmptyLockFileIsToldAndALeftOneOffered_data()
    {
        QTest::addColumn<int>("agedS");
        QTest::addColumn<QString>("says");
        QTest::newRow("just made") << 0 << "made just now: a program may be taking the port at this moment";
        // Younger than the half minute after which the serial library would take it away itself.
        QTest::newRow("left") << 10 << "a program ended while it was taking the port";
    }
    void anEmptyLockFileIsToldAndALeftOneOffered()
    {
        QFETCH(int, agedS);
        QFETCH(QString, says);
        const QFileInfo lockFolder(QStringLiteral("/var/lock"));
        if (!lockFolder.isDir() || !lockFolder.isWritable())
            QSKIP("no shared lock folder at /var/lock that this user may write");
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        const QString lockPath =
            QStringLiteral("/var/lock/LCK..") + f.meter->slave().mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
        {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-agedS), QFileDevice::FileModificationTime));
        }
        const auto removeLock = qScopeGuard([&lockPath] { QFile::remove(lockPath); });

        const Outcome refused = f.link.open();
        QVERIFY(!refused.ok);
        const QString shownPath = QFileInfo(lockPath).canonicalFilePath();
        QVERIFY2(refused.message.startsWith(f.meter->slave() + " is locked by an empty lock file, " + shownPath),
                 qPrintable(refused.message));
        QVERIFY2(refused.message.contains(says), qPrintable(refused.message));
        const QString question = f.link.leftLockQuestion();
        if (agedS == 0) {
            // Its program may be about to write its number: it is never offered, and stays.
            QVERIFY2(question.isEmpty(), qPrintable(question));
            QVERIFY(f.link.removeLeftLock().ok);
            QVERIFY(QFileInfo::exists(lockPath));
            QVERIFY(!f.link.open().ok);
            return;
        }
        QVERIFY2(question.contains(shownPath) && question.endsWith("?"), qPrintable(question));
        const Outcome removed = f.link.removeLeftLock();
        QVERIFY2(removed.ok, qPrintable(removed.message));
        QVERIFY(!QFileInfo::exists(lockPath));
        const Outcome opened = f.link.open();
        QVERIFY2(opened.ok, qPrintable(opened.message));
        QVERIFY(f.link.leftLockQuestion().isEmpty());
        f.link.close();  // the serial library takes its own lock away, before the guard looks
    }

    // The other side going away closes the line, tells the window, and leaves the processor idle,
    // also while the lost device is being looked for again.
    void lostDeviceClosesWithoutSpinning_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("lineHungUp");  // else the other side closed
        QTest::newRow("other side closed") << false << false;
        QTest::newRow("other side closed, retrying") << true << false;
        QTest::newRow("line hung up") << false << true;
    }
    void lostDeviceClosesWithoutSpinning()
    {
        QFETCH(bool, retry);
        QFETCH(bool, lineHungUp);
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        f.link.setRetryPeriodMs(100);
        f.link.setRetryWhileLost(retry);
        QVERIFY(f.link.open().ok);
        QSignalSpy lost(&f.link, &SerialLink::deviceLost);
        QSignalSpy restored(&f.link, &SerialLink::deviceRestored);

        if (lineHungUp) {
            if (!f.meter->hangUpLine())
                QSKIP("hanging up a line that another descriptor holds exclusively needs root");
            QVERIFY(lost.wait(2000));
        } else {
            QVERIFY(f.unplug());
        }
        QVERIFY(!f.link.isOpen());
        QVERIFY(f.link.readAll().isEmpty());
        f.link.discardInput();

        const double cpuBefore = processCpuSeconds();
        QTest::qWait(2000);
        const double cpuUsed = processCpuSeconds() - cpuBefore;
        QVERIFY2(cpuUsed < 0.5, qPrintable(QString("%1 s of processor time in 2 s").arg(cpuUsed)));
        QCOMPARE(lost.count(), 1);
        QCOMPARE(restored.count(), 0);
        if (retry)
            QVERIFY2(f.link.lastRetryFailure().contains("No such device"), qPrintable(f.link.lastRetryFailure()));
    }

    void reconnectsWhenTheDeviceReturns()
    {
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        f.link.setRetryPeriodMs(50);
        QVERIFY(f.link.setSettings("9600,n,8,1"));
        f.link.setRetryWhileLost(true);
        QVERIFY(f.link.open().ok);
        f.link.setThreshold(10);
        QSignalSpy restored(&f.link, &SerialLink::deviceRestored);
        QSignalSpy data(&f.link, &SerialLink::notified);

        QVERIFY(f.unplug());
        QTest::qWait(200);  // a few failed attempts on the missing device first
        QCOMPARE(restored.count(), 0);

        QVERIFY(f.plugIn());
        QVERIFY(restored.wait(2000));
        QVERIFY(f.link.isOpen());
        QCOMPARE(f.link.threshold(), 9);
        const termios t = f.meter->lineSettings();
        QCOMPARE(int(cfgetispeed(&t)), int(B9600));

        QVERIFY(f.meter->send("123456789"));
        QVERIFY(data.wait(2000));
        QCOMPARE(f.link.readAll(), QByteArray("123456789"));
    }

    void retriesEnd_data()
    {
        QTest::addColumn<bool>("byClose");
        QTest::newRow("retry switched off") << false;
        QTest::newRow("port closed") << true;
    }
    void retriesEnd()
    {
        QFETCH(bool, byClose);
        MeterOnCom1 f;
        QVERIFY(f.plugIn());
        f.link.setRetryPeriodMs(50);
        f.link.setRetryWhileLost(true);
        QVERIFY(f.link.open().ok);
        QSignalSpy restored(&f.link, &SerialLink::deviceRestored);
        QVERIFY(f.unplug());

        if (byClose)
            f.link.close();
        else
            f.link.setRetryWhileLost(false);
        QVERIFY(f.plugIn());
        QTest::qWait(400);
        QCOMPARE(restored.count(), 0);
        QVERIFY(!f.link.isOpen());

        // Switching the retry back on while still lost resumes it; after a close nothing is lost any more.
        f.link.setRetryWhileLost(true);
        QTest::qWait(400);
        QCOMPARE(restored.count(), byClose ? 0 : 1);
        QCOMPARE(f.link.isOpen(), !byClose);
    }
};

QTEST_GUILESS_MAIN(QtSerialLinkTest)
#include "qt_serial_link_test.moc"
