#include "ui/meter_window_server.h"

#include "platform/meter_folders.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr QByteArrayView kAsk = "forward\n";
constexpr QByteArrayView kDone = "done\n";
constexpr int kAnswerWaitMs = 3000;

// The display this process shows on, as its platform names it: another display's window is not one
// the user could be brought to.
QString thisDisplay()
{
    const QString platform = QGuiApplication::platformName();
    const QByteArray display = platform == u"wayland" ? qgetenv("WAYLAND_DISPLAY")
                               : platform == u"xcb"   ? qgetenv("DISPLAY")
                                                      : QByteArray();
    return platform + u':' + QString::fromLocal8Bit(display);
}

// Where the socket of `name` is: in the temporary folder, where a local server of the toolkit puts a
// bare name too, so that windows of earlier versions and this one find each other.
QByteArray socketPath(const QString &name)
{
    return QFile::encodeName(QDir::tempPath() + u'/' + name);
}

// The address of `path`, false when the path is too long for one.
bool addressOf(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Whether the process at the other end of `fd` is this user's: a socket in the shared temporary folder
// could have been made by anyone, and only this user's window may answer for this user's meter.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Waits up to `ms` for `events` on `fd`, through signals; false on a timeout or an error.
bool waitFor(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, ms);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, QByteArrayView bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, kAnswerWaitMs))
            continue;
        else
            return false;
    }
    return true;
}

// One line read from `fd`, up to its newline, within the wait; empty when none came.
QByteArray readLine(int fd)
{
    QByteArray line;
    while (!line.endsWith('\n') && line.size() < 64) {
        if (!waitFor(fd, POLLIN, kAnswerWaitMs))
            return {};
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0)
            line.append(buffer, n);
        else if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        else
            return {};
    }
    return line;
}

}  // namespace

QString MeterWindowServer::nameFor(const QString &meterDir)
{
    return meterServerName(meterDir, quint32(::getuid()), thisDisplay());
}

MeterWindowServer::MeterWindowServer(const QString &meterDir, QObject *parent)
    : QObject(parent), path_(socketPath(nameFor(meterDir)))
{
    sockaddr_un address;
    if (!addressOf(path_, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    // A socket left by a window of this meter that died; anything else of that name is not ours to
    // take, and the folder's sticky bit keeps another user's from being removed.
    struct stat left {};
    if (::lstat(path_.constData(), &left) == 0 && S_ISSOCK(left.st_mode) && left.st_uid == ::getuid())
        ::unlink(path_.constData());
    // Made with no rights for others, so that it is never open to them, not even for a moment.
    const mode_t mask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(mask);
    struct stat made {};
    if (!bound || ::listen(fd, 8) != 0 || ::lstat(path_.constData(), &made) != 0) {
        if (bound)
            ::unlink(path_.constData());
        ::close(fd);
        return;
    }
    fd_ = fd;
    device_ = made.st_dev;
    inode_ = made.st_ino;
    notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MeterWindowServer::acceptPending);
}

MeterWindowServer::~MeterWindowServer()
{
    if (fd_ < 0)
        return;
    delete notifier_;
    ::close(fd_);
    // Only the socket this window made: another start may have put its own there since.
    struct stat now {};
    if (::lstat(path_.constData(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_)
        ::unlink(path_.constData());
}

bool MeterWindowServer::isListening() const
{
    return fd_ >= 0;
}

void MeterWindowServer::acceptPending()
{
    for (;;) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EINTR)
                continue;
            return;  // none left (or the system refused one: the asker is told no answer came)
        }
        if (!peerIsThisUser(connection)) {
            ::close(connection);
            continue;
        }
        serve(connection);
    }
}

// One start's connection: a start writes its line at once, and one that says nothing is dropped after
// the wait an asker gives.
class AskerConnection final : public QObject {
public:
    AskerConnection(int fd, MeterWindowServer &server)
        : QObject(&server), fd_(fd), reader_(qintptr(fd), QSocketNotifier::Read)
    {
        connect(&reader_, &QSocketNotifier::activated, this, [this, &server] { read(server); });
        giveUp_.setSingleShot(true);
        connect(&giveUp_, &QTimer::timeout, this, &AskerConnection::finish);
        giveUp_.start(kAnswerWaitMs);
    }
    ~AskerConnection() override
    {
        reader_.setEnabled(false);
        ::close(fd_);
    }

private:
    void read(MeterWindowServer &server)
    {
        char buffer[64];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n > 0)
            line_.append(buffer, n);
        if (n > 0 && !line_.contains('\n') && line_.size() < 64)
            return;
        if (line_ == kAsk) {
            server.comeForward();
            sendAll(fd_, kDone);
        }
        finish();
    }
    void finish()
    {
        reader_.setEnabled(false);
        giveUp_.stop();
        deleteLater();
    }

    int fd_;
    QSocketNotifier reader_;
    QTimer giveUp_;
    QByteArray line_;
};

void MeterWindowServer::serve(int connection)
{
    new AskerConnection(connection, *this);
}

void MeterWindowServer::comeForward()
{
    emit comeForwardAsked();
}

bool MeterWindowServer::askToComeForward(const QString &meterDir)
{
    sockaddr_un address;
    if (!addressOf(socketPath(nameFor(meterDir)), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                          && peerIsThisUser(fd) && sendAll(fd, kAsk) && readLine(fd) == kDone;
    ::close(fd);
    return answered;
}

}  // namespace vantrel
