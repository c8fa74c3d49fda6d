#include "platform/safe_file_writer.h"
#include "platform/program_files.h"
#include "platform/regular_file.h"
#include "platform/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace vantrel {

namespace {

QString circleOfLinksText()
{
    return QStringLiteral("its symbolic links go round in a circle");
}

// The path a name finally leads to, following symbolic links, also for a link whose file does not exist
// yet; empty when the links go round in a circle.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            return QString();
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The folder's entry for a renamed file reaches the disk only with the folder itself. Where the folder
// cannot be synced the file's own bytes are safe all the same, so this is never a failure.
void syncFolderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Lets go of the replaced file `fd` holds on a thread of its own: the last close frees its blocks, and a
// disk that is told of every freed block makes that wait for the disk. Nothing waits for that thread;
// should the program end first, the system closes the file all the same.
void letGoBehind(int fd)
{
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error &) {
        ::close(fd);  // no thread to be had: the caller waits, as without one
    }
}

// mkostemp's six characters, each a letter or a digit, after a dot.
constexpr int kTemporarySuffix = 7;

bool isTemporaryOf(const QByteArray &entry, const std::vector<QByteArray> &names)
{
    const qsizetype dot = entry.size() - kTemporarySuffix;
    if (dot < 2 || entry[0] != '.' || entry[dot] != '.')
        return false;
    for (qsizetype i = dot + 1; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return std::find(names.begin(), names.end(), entry.mid(1, dot - 1)) != names.end();
}

// A lock on the open temporary of its own description: it lasts while the writer holds the file open,
// and goes with the writer's process, however that ends.
void lockTemporary(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
}

bool lockedByAWriter(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// A writer of a version that held no lock is spared while it has written in the last minute.
constexpr time_t kQuietSeconds = 60;

// Removes the temporary `entry` of the folder open at `dirFd` when it is one that no writer writes;
// the value is the system's reason when it could not be removed, "" otherwise.
QString removeLeftOver(int dirFd, const char *entry)
{
    struct stat named {};
    if (::fstatat(dirFd, entry, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
        return QString();  // gone, or no file of ours: a link, a folder, a FIFO, a device
    const int fd = ::openat(dirFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct stat held {};
    const bool same = ::fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    const bool quiet = held.st_mtime + kQuietSeconds <= std::time(nullptr);
    QString why;
    if (same && quiet && !lockedByAWriter(fd) && ::unlinkat(dirFd, entry, 0) != 0 && errno != ENOENT)
        why = systemErrorText(errno);
    ::close(fd);
    return why;
}

}  // namespace

Outcome removeLeftOverTemporaries(const QString &folder, const QStringList &names)
{
    if (folder.isEmpty() || names.isEmpty())
        return Outcome::success();
    std::vector<QByteArray> wanted;
    for (const QString &name : names)
        wanted.push_back(QFile::encodeName(name));
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return Outcome::success();  // no folder: nothing left in it
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return Outcome::success();
    }
    QStringList kept;  // "path (reason)"
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryOf(name, wanted))
            continue;
        if (const QString why = removeLeftOver(dirFd, entry->d_name); !why.isEmpty())
            kept << QStringLiteral("%1 (%2)").arg(
                QDir::toNativeSeparators(QDir(folder).filePath(QFile::decodeName(name))), why);
    }
    ::closedir(dir);
    if (kept.isEmpty())
        return Outcome::success();
    return Outcome::failure(kept.size() == 1 ? QStringLiteral("A write that was cut off left its temporary file "
                                                              "behind, and it cannot be removed: %1.")
                                                   .arg(kept.first())
                                             : QStringLiteral("Writes that were cut off left their temporary files "
                                                              "behind, and these cannot be removed: %1.")
                                                   .arg(kept.join(QStringLiteral("; "))));
}

Outcome removeProgramLeftOvers(const QString &programDir)
{
    return removeLeftOverTemporaries(programDir, {QLatin1String(kBufferFileName), QLatin1String(kRunRecordFileName),
                                                  QLatin1String(kSettingsFileName), QLatin1String(kLimitsFileName),
                                                  QLatin1String(kOptionsFileName)});
}

Outcome writeAllAt(int fd, qint64 offset, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Outcome::failure(systemErrorText(errno));
        if (n == 0)
            return Outcome::failure(QStringLiteral("nothing could be written"));
        data += n;
        offset += n;
        size -= n;
    }
    return Outcome::success();
}

Outcome syncToDisk(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return Outcome::failure(systemErrorText(errno));
    return Outcome::success();
}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

Outcome SafeFileWriter::fail(const QString &why)
{
    error_ = why;
    cancel();
    return Outcome::failure(why);
}

Outcome SafeFileWriter::failErrno(int err)
{
    return fail(systemErrorText(err));
}

Outcome SafeFileWriter::usable() const
{
    if (!error_.isEmpty())
        return Outcome::failure(error_);
    if (fd_ < 0)
        return Outcome::failure(QStringLiteral("the file is not open"));
    return Outcome::success();
}

Outcome SafeFileWriter::checkTarget(const QString &target)
{
    const QString finalName = followLinks(target);
    if (finalName.isEmpty())
        return Outcome::failure(circleOfLinksText());
    const int probe = ::open(QFile::encodeName(finalName).constData(), O_PATH | O_CLOEXEC);
    if (probe < 0)
        return Outcome::success();
    struct stat st {};
    const bool regular = ::fstat(probe, &st) != 0 || S_ISREG(st.st_mode);
    ::close(probe);
    return regular ? Outcome::success() : Outcome::failure(notRegularFileReason(st.st_mode));
}

Outcome SafeFileWriter::open()
{
    cancel();
    refused_ = false;
    replacedBytes_ = 0;
    error_.clear();
    const QString finalName = followLinks(target_);
    if (finalName.isEmpty())
        return fail(circleOfLinksText());
    finalPath_ = QFile::encodeName(finalName);

    // O_PATH looks at the file without opening it: a device or a FIFO is never woken, nor waited for.
    mode_t mode = newFileMode();
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    const int probe = ::open(finalPath_.constData(), O_PATH | O_CLOEXEC);
    if (probe >= 0) {
        struct stat st {};
        const int statResult = ::fstat(probe, &st);
        const int err = errno;
        ::close(probe);
        if (statResult != 0)
            return failErrno(err);
        if (!S_ISREG(st.st_mode)) {
            refused_ = true;
            return fail(notRegularFileReason(st.st_mode));
        }
        // The new file takes the old one's place: it keeps its permissions and, where allowed, its owner.
        mode = st.st_mode & 07777;
        replacedBytes_ = st.st_size;
        uid = st.st_uid;
        gid = st.st_gid;
    } else if (errno != ENOENT) {
        return failErrno(errno);
    }

    const int slash = finalPath_.lastIndexOf('/');
    tempPath_ = finalPath_.left(slash + 1) + '.' + finalPath_.mid(slash + 1) + ".XXXXXX";
    fd_ = ::mkostemp(tempPath_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;
        tempPath_.clear();
        return failErrno(err);
    }
    lockTemporary(fd_);
    ::fchmod(fd_, mode);
    if (uid != uid_t(-1) && ::fchown(fd_, uid, gid) != 0) {
        // Only the owner's own files can be given back to him; the bytes matter more than the owner.
    }
    return Outcome::success();
}

Outcome SafeFileWriter::write(const char *data, qint64 size)
{
    if (const Outcome ready = usable(); !ready.ok)
        return ready;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            return failErrno(ENOSPC);
        data += n;
        size -= n;
        written_ += n;
    }
    // A long file is handed to the disk as it grows, so that the flush at commit waits only for its
    // last part instead of all of it after the last byte; the flush still decides.
    if (written_ - handedToDisk_ >= kWritebackBytes) {
        (void)::sync_file_range(fd_, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
        handedToDisk_ = written_;
    }
    return Outcome::success();
}

Outcome SafeFileWriter::writeAt(qint64 offset, const char *data, qint64 size)
{
    if (const Outcome ready = usable(); !ready.ok)
        return ready;
    if (const Outcome written = writeAllAt(fd_, offset, data, size); !written.ok)
        return fail(written.message);
    return Outcome::success();
}

Outcome SafeFileWriter::sync()
{
    if (const Outcome ready = usable(); !ready.ok)
        return ready;
    // A file system may only find out at the flush that the bytes did not fit; and a rename that
    // reached the disk before the bytes did could leave the name leading to a short file after a crash.
    if (const Outcome synced = syncToDisk(fd_); !synced.ok)
        return fail(synced.message);
    return Outcome::success();
}

Outcome SafeFileWriter::putInPlace()
{
    // A large file that is replaced is held open over the rename, so that freeing its blocks is not part
    // of the rename: the new file is in place, and the caller done, without waiting for it.
    const int replaced = replacedBytes_ >= kWritebackBytes ? ::open(finalPath_.constData(), O_PATH | O_CLOEXEC) : -1;
    if (::rename(tempPath_.constData(), finalPath_.constData()) != 0) {
        const int err = errno;
        if (replaced >= 0)
            ::close(replaced);
        return failErrno(err);
    }
    tempPath_.clear();
    syncFolderOf(finalPath_);
    if (replaced >= 0)
        letGoBehind(replaced);
    return Outcome::success();
}

Outcome SafeFileWriter::commit()
{
    if (const Outcome synced = sync(); !synced.ok)
        return synced;
    // A file system may also report at the close that the bytes did not fit.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR)
        return failErrno(errno);
    return putInPlace();
}

OutcomeOf<int> SafeFileWriter::commitKeepingOpen()
{
    Outcome done = sync();
    if (done.ok)
        done = putInPlace();
    if (!done.ok)
        return OutcomeOf<int>::failure(done.message);
    // The file has its name now: no clearing of left-overs looks at it, and its new holder needs no lock.
    struct flock unlock {};
    unlock.l_type = F_UNLCK;
    unlock.l_whence = SEEK_SET;
    (void)::fcntl(fd_, F_OFD_SETLK, &unlock);
    return OutcomeOf<int>::success(std::exchange(fd_, -1));
}

Outcome SafeFileWriter::writeWhole(const QString &target, const QByteArray &bytes)
{
    SafeFileWriter file(target);
    Outcome step = file.open();
    if (step.ok)
        step = file.write(bytes);
    if (step.ok)
        step = file.commit();
    return step;
}

Outcome SafeFileWriter::removeLeftOvers(const QString &target)
{
    const QFileInfo file(followLinks(target));
    return file.fileName().isEmpty() ? Outcome::success() : removeLeftOverTemporaries(file.path(), {file.fileName()});
}

void SafeFileWriter::cancel()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.isEmpty()) {
        ::unlink(tempPath_.constData());
        tempPath_.clear();
    }
}

}  // namespace vantrel
