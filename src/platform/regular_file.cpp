/*
 * Opens files by name and hands back only those that prove to be regular once open. The QFile
 * overload turns Qt's open mode into open(2) flags, calls the descriptor overload and passes the
 * descriptor on to the QFile; readRegularFile builds on that. Each layer closes what it holds when
 * its own step fails, so a failure leaves the caller nothing to close.
 */
#include "platform/regular_file.h"
#include "platform/system_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

QString notRegularFileReason(mode_t kind, const QString &subject)
{
    const char *what = "";
    // The mask drops the permission bits, so a whole st_mode can be passed. The default kind of 0
    // matches no case and leaves the plain wording.
    switch (kind & S_IFMT) {
    case S_IFDIR:
        what = "a folder, ";
        break;
    case S_IFCHR:
    case S_IFBLK:
        what = "a device, ";
        break;
    case S_IFIFO:
        what = "a named pipe (FIFO), ";
        break;
    case S_IFSOCK:
        what = "a socket, ";
        break;
    default:
        break;
    }
    return QStringLiteral("%1 is %2not a regular file")
        .arg(subject.isEmpty() ? QStringLiteral("it") : subject, QLatin1String(what));
}

OutcomeOf<int> openRegularFile(const QString &path, int flags, int mode)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // With O_NONBLOCK a FIFO opened for reading returns at once, and one opened for writing
        // without a reader fails with ENXIO.
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO opened for writing without a reader says "no such device"; the user needs to hear
        // what is really at the name.
        struct stat st {};
        // Saved before stat can overwrite it. The stat only chooses the wording, as the open has
        // already failed.
        const int openError = errno;
        if ((openError == ENXIO || openError == EISDIR) && ::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return OutcomeOf<int>::failure(notRegularFileReason());
        return OutcomeOf<int>::failure(systemErrorText(openError));
    }
    struct stat st {};
    // A folder opened for reading gets this far, because open(2) allows it, and is turned away
    // here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OutcomeOf<int>::failure(notRegularFileReason());
    }
    const int status = ::fcntl(fd, F_GETFL);
    // Only this one flag is cleared; others, such as O_APPEND, stay as the caller asked.
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return OutcomeOf<int>::success(fd);
}

Outcome openRegularFile(QFile &file, QIODevice::OpenMode mode)
{
    int flags = 0;
    // ReadWrite contains the WriteOnly bit, so it must be tested first. For the same reason the
    // test for O_CREAT below covers both modes.
    if (mode.testFlag(QIODevice::ReadWrite))
        flags = O_RDWR;
    else if (mode.testFlag(QIODevice::WriteOnly))
        flags = O_WRONLY;
    else
        flags = O_RDONLY;
    if (mode.testFlag(QIODevice::WriteOnly) && !mode.testFlag(QIODevice::ExistingOnly))
        flags |= O_CREAT;
    if (mode.testFlag(QIODevice::NewOnly))
        flags |= O_CREAT | O_EXCL;
    if (mode.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    // As with QFile: writing only, neither appending nor reading, starts the file afresh.
    if (mode.testFlag(QIODevice::Truncate)
        || ((flags & O_ACCMODE) == O_WRONLY && !mode.testFlag(QIODevice::Append) && !mode.testFlag(QIODevice::NewOnly)))
        flags |= O_TRUNC;

    // By now WriteOnly has become O_WRONLY, O_CREAT and O_TRUNC, while plain ReadWrite is O_RDWR
    // and O_CREAT and keeps the contents.
    const OutcomeOf<int> opened = openRegularFile(file.fileName(), flags);
    if (!opened.ok)
        return opened;
    // The three flags taken out have already had their effect in open(2).
    if (!file.open(opened.value, mode & ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly),
                   QFileDevice::AutoCloseHandle)) {
        ::close(opened.value);
        return Outcome::failure(file.errorString());
    }
    return Outcome::success();
}

OutcomeOf<QByteArray> readRegularFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (const Outcome opened = openRegularFile(file, QIODevice::ReadOnly); !opened.ok)
        return OutcomeOf<QByteArray>::failure(opened.message);
    // A longer file is cut at maxBytes and still counts as a success. An empty result can mean an
    // empty file or a failed read, so error() decides.
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return OutcomeOf<QByteArray>::failure(file.errorString());
    return OutcomeOf<QByteArray>::success(std::move(bytes));
}

}  // namespace vantrel
