#include "sim_line.h"
#include "platform/system_error.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vantrel {

namespace {

QString sysError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), systemErrorText(errno));
}

// Raw 8N1 at 4800 baud: no echo, no line editing, no translation of CR/LF or of any other byte.
bool setRaw(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B4800);
    cfsetospeed(&tio, B4800);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

SimLine::SimLine(int writeFd, int holdFd, QString path, bool isPty)
    : writeFd_(writeFd), holdFd_(holdFd), path_(std::move(path)), isPty_(isPty)
{}

SimLine::~SimLine()
{
    if (holdFd_ >= 0)
        ::close(holdFd_);
    if (writeFd_ >= 0)
        ::close(writeFd_);
}

OutcomeOf<std::unique_ptr<SimLine>> SimLine::openPty()
{
    using Line = OutcomeOf<std::unique_ptr<SimLine>>;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0)
        return Line::failure(sysError("posix_openpt"));
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        const QString why = sysError("grantpt/unlockpt");
        ::close(master);
        return Line::failure(why);
    }
    char name[256] = {};
    if (ptsname_r(master, name, sizeof name) != 0) {
        const QString why = sysError("ptsname");
        ::close(master);
        return Line::failure(why);
    }
    // Holding the slave open ourselves keeps the master writable across every open and close by the
    // program: without it Linux fails master writes with EIO once the first reader has gone.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        const QString why = sysError(name);
        ::close(master);
        return Line::failure(why);
    }
    // Echo on the slave would send every frame back into our own master and grow it without end.
    if (!setRaw(slave)) {
        const QString why = sysError("tcsetattr");
        ::close(slave);
        ::close(master);
        return Line::failure(why);
    }
    return Line::success(std::unique_ptr<SimLine>(new SimLine(master, slave, QString::fromLocal8Bit(name), true)));
}

OutcomeOf<std::unique_ptr<SimLine>> SimLine::openDevice(const QString &path)
{
    using Line = OutcomeOf<std::unique_ptr<SimLine>>;
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Line::failure(sysError(native.constData()));
    if (!isatty(fd) || !setRaw(fd)) {
        ::close(fd);
        return Line::failure(QStringLiteral("%1: not a serial device that takes 4800 8N1").arg(path));
    }
    return Line::success(std::unique_ptr<SimLine>(new SimLine(fd, -1, path, false)));
}

int SimLine::queued() const
{
    int n = 0;
    if (isPty_) {
        // What the master wrote waits in the slave's input queue until someone reads it; FIONREAD on
        // the master would count the other direction, which is always empty here.
        if (ioctl(holdFd_, FIONREAD, &n) != 0)
            return 0;
    } else if (ioctl(writeFd_, TIOCOUTQ, &n) != 0) {
        return 0;
    }
    return n;
}

void SimLine::dropStale()
{
    if (queued() <= 0)
        return;
    if (isPty_)
        tcflush(holdFd_, TCIFLUSH);
    else
        tcflush(writeFd_, TCOFLUSH);
}

qsizetype SimLine::write(const QByteArray &bytes)
{
    lastError_.clear();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(writeFd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN: the queue is full; EIO: nobody can read the line. Either way the rest is lost,
        // which is what a meter's bytes are when nobody listens.
        lastError_ = sysError("write");
        break;
    }
    return done;
}

}  // namespace vantrel
