#include "meter/port_lock.h"

#include "platform/system_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// A lock file is small: a number in text (the UUCP way: ten places and a newline), the same followed by
// the program and host names, or, from old programs, the number as four binary bytes.
constexpr qint64 kLongestLockFile = 4096;

qint64 pidIn(const QByteArray &content)
{
    const QByteArray firstLine = content.left(content.indexOf('\n')).trimmed();
    bool ok = false;
    const qint64 pid = firstLine.toLongLong(&ok);
    if (ok && pid > 0)
        return pid;
    if (content.size() == 4) {
        qint32 binary = 0;
        std::memcpy(&binary, content.constData(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

bool processRuns(qint64 pid)
{
    // EPERM: it runs, as another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QString();
}

// The names a lock of this device goes by: the serial port library's, the device's path under /dev
// with each / as _ (LCK..ttyUSB0, LCK..pts_3), and the plain file name other programs use.
QStringList lockNames(const QString &device)
{
    QString underDev = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    underDev.replace(u'/', u'_');
    QStringList names{QStringLiteral("LCK..") + underDev};
    const QString plain = QStringLiteral("LCK..") + QFileInfo(device).fileName();
    if (plain != names.front())
        names << plain;
    return names;
}

qint64 msSince(const struct timespec &written)
{
    return QDateTime::currentMSecsSinceEpoch() - (qint64(written.tv_sec) * 1000 + written.tv_nsec / 1000000);
}

// In a folder such as /run/lock, writable by all but with the sticky bit, only the file's owner and root
// may remove a file.
bool mayRemoveFrom(const QString &folder, const struct stat &file)
{
    struct stat dir {};
    const QByteArray name = QFile::encodeName(folder);
    if (::access(name.constData(), W_OK | X_OK) != 0 || ::stat(name.constData(), &dir) != 0)
        return false;
    const uid_t me = ::geteuid();
    return !(dir.st_mode & S_ISVTX) || me == 0 || file.st_uid == me || dir.st_uid == me;
}

// How the user removes a file the program may not remove for them.
QString removeCommand(const PortLock &lock)
{
    const QString who = lock.owner == u"root" ? lock.owner : QStringLiteral("%1 or root").arg(lock.owner);
    return QStringLiteral("as %1: rm %2").arg(who, lock.path);
}

}  // namespace

QStringList portLockFolders()
{
    return {QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
}

std::optional<PortLock> findPortLock(const QString &device, const QStringList &folders)
{
    const QStringList names = lockNames(device);
    for (const QString &folder : folders) {
        for (const QString &name : names) {
            const QFileInfo info(QDir(folder).filePath(name));
            if (!info.isFile())
                continue;
            PortLock lock;
            // /var/lock is a link to /run/lock on most systems: the path given is where the file is.
            lock.path = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
            lock.owner = info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
            struct stat st {};
            if (::stat(QFile::encodeName(lock.path).constData(), &st) == 0) {
                lock.empty = st.st_size == 0;
                lock.ageMs = msSince(st.st_mtim);
                lock.device = quint64(st.st_dev);
                lock.inode = quint64(st.st_ino);
                lock.removable = mayRemoveFrom(QFileInfo(lock.path).path(), st);
            }
            QFile file(info.absoluteFilePath());
            if (file.open(QIODevice::ReadOnly))
                lock.pid = pidIn(file.read(kLongestLockFile));
            lock.running = lock.pid > 0 && processRuns(lock.pid);
            if (lock.running)
                lock.program = processName(lock.pid);
            return lock;
        }
    }
    return std::nullopt;
}

bool leftEmpty(const PortLock &lock)
{
    return lock.empty && lock.ageMs >= kFreshPortLockMs && lock.removable;
}

QString portLockText(const QString &device, const PortLock &lock)
{
    if (lock.running) {
        const QString holder = lock.program.isEmpty()
                                   ? QStringLiteral("process %1").arg(lock.pid)
                                   : QStringLiteral("process %1 (%2)").arg(lock.pid).arg(lock.program);
        return QStringLiteral("%1 is busy: %2 is using it (its lock file is %3, owned by %4). Close that program "
                              "and start again.")
            .arg(device, holder, lock.path, lock.owner);
    }
    if (lock.pid > 0)
        return QStringLiteral("%1 is locked by a stale lock file, %2, owned by %3: the process it names, %4, no "
                              "longer runs. Remove that file (%5) and start again.")
            .arg(device, lock.path, lock.owner)
            .arg(lock.pid)
            .arg(removeCommand(lock));
    if (lock.empty && lock.ageMs < kFreshPortLockMs)
        // A program that is taking the port this moment has made the file and is about to write its number.
        return QStringLiteral("%1 is locked by an empty lock file, %2, owned by %3, made just now: a program may be "
                              "taking the port at this moment. If no program is using the device, start again in a "
                              "few seconds.")
            .arg(device, lock.path, lock.owner);
    if (lock.empty)
        return QStringLiteral("%1 is locked by an empty lock file, %2, owned by %3: a program ended while it was "
                              "taking the port, and the file names no process. Remove that file (%4) and start "
                              "again.")
            .arg(device, lock.path, lock.owner, removeCommand(lock));
    return QStringLiteral("%1 is locked by the lock file %2, owned by %3, which names no process. If no program "
                          "is using the device, remove that file (%4) and start again.")
        .arg(device, lock.path, lock.owner, removeCommand(lock));
}

QString removeLeftLockQuestion(const QString &device, const PortLock &lock)
{
    return QStringLiteral("%1 is locked by an empty lock file, %2, owned by %3: a program ended while it was taking "
                          "the port, and no program holds the port by it. Remove that file and open the port?")
        .arg(device, lock.path, lock.owner);
}

Outcome removeLeftLock(const PortLock &lock)
{
    const QByteArray name = QFile::encodeName(lock.path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return Outcome::success();  // gone already
    // Written or made anew since the user was asked: that one is somebody's, and is told anew.
    if (quint64(st.st_dev) != lock.device || quint64(st.st_ino) != lock.inode || st.st_size != 0
        || msSince(st.st_mtim) < kFreshPortLockMs)
        return Outcome::success();
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return Outcome::success();
    const int err = errno;
    return Outcome::failure(QStringLiteral("The lock file %1 cannot be removed: %2. Remove it (%3) and start again.")
                                .arg(lock.path, systemErrorText(err), removeCommand(lock)));
}

}  // namespace vantrel
