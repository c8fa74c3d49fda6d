#include "meter/port_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>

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
                              "longer runs. Remove that file (as %3 or root: rm %2) and start again.")
            .arg(device, lock.path, lock.owner)
            .arg(lock.pid);
    return QStringLiteral("%1 is locked by the lock file %2, owned by %3, which names no process. If no program "
                          "is using the device, remove that file (as %3 or root: rm %2) and start again.")
        .arg(device, lock.path, lock.owner);
}

}  // namespace vantrel
