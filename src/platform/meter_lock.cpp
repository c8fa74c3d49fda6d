#include "platform/meter_lock.h"

#include "platform/meter_folders.h"
#include "platform/regular_file.h"
#include "platform/system_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// The whole file, for writing: the one lock a meter has.
struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

QString lockPathOf(const QString &dir)
{
    return QDir(dir).filePath(QLatin1StringView(kMeterLockFileName));
}

MeterHolder holderIn(const QString &path)
{
    MeterHolder holder;
    const OutcomeOf<QByteArray> read = readRegularFile(path, 4096);
    if (!read.ok)
        return holder;
    const QList<QByteArray> lines = read.value.split('\n');
    if (lines.size() >= 3) {
        holder.pid = lines[0].toLongLong();
        holder.program = QString::fromUtf8(lines[1]);
        holder.host = QString::fromUtf8(lines[2]);
    }
    return holder;
}

QString folderText(const QString &dir)
{
    return QDir::toNativeSeparators(QDir(dir).absolutePath());
}

// Why a meter's folder could not be made, in words that can end a message. The system's word for a
// file at the name, "File exists", does not tell the user that it is a file and what to do.
QString whyNoFolder(const QString &dir, int err)
{
    const QFileInfo entry(dir);
    if (entry.isSymLink() && !entry.exists())
        return QStringLiteral("a link of that name that leads nowhere is in the way");
    if (entry.exists() && !entry.isDir())
        return QStringLiteral("a file of that name is in the way");
    return err ? systemErrorText(err) : QStringLiteral("the system gives no reason");
}

}  // namespace

bool MeterHolder::onThisComputer() const
{
    return host.isEmpty() || host == QSysInfo::machineHostName();
}

MeterLock::~MeterLock()
{
    // Closing the description ends its lock. The file stays: removing it would let a start that has it
    // open already lock a name no other start can see.
    ::close(fd_);
}

// Takes one meter's lock, or says why not.
class MeterLockTaker {
public:
    static std::unique_ptr<MeterLock> take(int meter, const QString &dir, QString &refusal,
                                           std::optional<MeterHolder> &holder)
    {
        const OutcomeOf<int> locked = lockAt(meter, dir, holder);
        if (!locked.ok) {
            refusal = locked.message;
            return nullptr;
        }
        return std::unique_ptr<MeterLock>(new MeterLock(meter, locked.value, dir));
    }

    // The descriptor that holds the lock of the meter's folder; `holder` is set when another holds it.
    static OutcomeOf<int> lockAt(int meter, const QString &dir, std::optional<MeterHolder> &holder)
    {
        const QString path = lockPathOf(dir);
        errno = 0;
        if (!QDir().mkpath(dir)) {
            const int err = errno;
            return OutcomeOf<int>::failure(QStringLiteral("Cannot make the folder of meter %1, %2: %3.")
                                               .arg(meter)
                                               .arg(folderText(dir), whyNoFolder(dir, err)));
        }
        const OutcomeOf<int> opened = openRegularFile(path, O_RDWR | O_CREAT, 0644);
        if (!opened.ok)
            return OutcomeOf<int>::failure(QStringLiteral("Cannot take meter %1: its lock %2 cannot be opened: %3.")
                                               .arg(meter)
                                               .arg(QDir::toNativeSeparators(path), opened.message));
        const int fd = opened.value;
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EAGAIN || err == EACCES) {
                holder = holderIn(path);
                return OutcomeOf<int>::failure(meterHolderText(meter, dir, *holder));
            }
            return OutcomeOf<int>::failure(QStringLiteral("Cannot take meter %1: its lock %2 cannot be held: %3.")
                                               .arg(meter)
                                               .arg(QDir::toNativeSeparators(path), systemErrorText(err)));
        }
        // Who holds it, for a start that finds it taken. A failure here costs only that text.
        const QByteArray who = QByteArray::number(qint64(::getpid())) + '\n'
                               + QCoreApplication::applicationName().toUtf8() + '\n'
                               + QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, who.constData(), size_t(who.size()), 0);
        return OutcomeOf<int>::success(fd);
    }
};

Outcome MeterLock::keepAtName()
{
    const QString path = lockPathOf(dir_);
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return Outcome::success();
    std::optional<MeterHolder> holder;
    const OutcomeOf<int> locked = MeterLockTaker::lockAt(meter_, dir_, holder);
    // On failure the old file stays locked: nobody else can see it, and it is let go once the name is
    // this process's again.
    if (!locked.ok && holder)
        return Outcome::failure(QStringLiteral("The lock file of meter %1, %2, was removed or replaced from outside, "
                                               "and another start has taken the meter meanwhile. %3 A meter is "
                                               "logged by one window or vantrel-log at a time: close one of the two.")
                                    .arg(meter_)
                                    .arg(QDir::toNativeSeparators(path), locked.message));
    if (!locked.ok)
        return Outcome::failure(QStringLiteral("The lock file of meter %1, %2, was removed or replaced from outside, "
                                               "and it cannot be locked again. %3")
                                    .arg(meter_)
                                    .arg(QDir::toNativeSeparators(path), locked.message));
    ::close(fd_);
    fd_ = locked.value;
    return Outcome::success();
}

MeterClaim claimMeter(const ProgramFolders &located, std::optional<int> wanted)
{
    MeterClaim claim;
    const QString metersDir = metersDirOf(located);
    if (!located.usable.ok || metersDir.isEmpty()) {
        claim.folders = located;
        claim.refusal =
            located.usable.ok ? QStringLiteral("This program has no folder for your files.") : located.usable.message;
        return claim;
    }
    if (wanted) {
        claim.folders = meterFolders(located, *wanted);
        claim.lock = MeterLockTaker::take(*wanted, claim.folders.programDir, claim.refusal, claim.holder);
        return claim;
    }
    for (int meter = kFirstMeter; meter <= kLastMeter; ++meter) {
        claim.folders = meterFolders(located, meter);
        QString refusal;
        std::optional<MeterHolder> holder;
        claim.lock = MeterLockTaker::take(meter, claim.folders.programDir, refusal, holder);
        if (claim.lock)
            return claim;
        // A meter that cannot be taken for another reason than its holder is said: the next one would
        // hide a fault the user should see.
        if (!holder) {
            claim.refusal = refusal;
            return claim;
        }
    }
    claim.folders = meterFolders(located, kFirstMeter);
    claim.refusal = QStringLiteral("All %1 meters of the folder %2 are open. Close the window of one of them first.")
                        .arg(kLastMeter)
                        .arg(folderText(metersDir));
    return claim;
}

QList<int> openMeters(const QString &metersDir)
{
    QList<int> open;
    if (metersDir.isEmpty())
        return open;
    for (int meter = kFirstMeter; meter <= kLastMeter; ++meter) {
        const QString path = lockPathOf(meterDir(metersDir, meter));
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
            open << meter;
        ::close(fd);
    }
    return open;
}

QString meterHolderText(int meter, const QString &folder, const MeterHolder &holder)
{
    const QString where =
        holder.onThisComputer() ? QStringLiteral("this computer") : QStringLiteral("the computer %1").arg(holder.host);
    const QString who = holder.program == u"vantrel" ? QStringLiteral("a window of Vantrel")
                        : holder.program.isEmpty()   ? QStringLiteral("another program")
                                                     : holder.program;
    const QString process = holder.pid > 0 ? QStringLiteral(", process %1 on %2").arg(holder.pid).arg(where)
                                           : QStringLiteral(" on %1").arg(where);
    return QStringLiteral("%1 (%2) is open in %3%4.").arg(meterName(meter), folderText(folder), who, process);
}

}  // namespace vantrel
