/*
 * Explains why a device cannot be read by asking the file system about it, without opening it. The
 * path is tested first, then the kind of file, then the permission, and the first test that fails
 * gives the message.
 */
#include "meter/device_access.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

Outcome checkDeviceAccess(const QString &device, const QString &hint)
{
    const auto withHint = [&hint](const QString &text) {
        return Outcome::failure(hint.isEmpty() ? text : text + QLatin1Char(' ') + hint);
    };
    struct stat st {};
    const QByteArray path = QFile::encodeName(device);
    // stat() follows links, so a COMn link is judged by the device it points to.
    if (::stat(path.constData(), &st) != 0) {
        // EACCES here speaks of a folder that may not be searched; stat() needs no permission on
        // the device itself.
        if (errno == EACCES)
            return Outcome::failure(
                QStringLiteral("Cannot reach %1: permission denied on a folder on its way.").arg(device));
        return withHint(QStringLiteral("No such device: %1.").arg(device));
    }
    if (S_ISDIR(st.st_mode))
        return withHint(QStringLiteral("%1 is a directory, not a serial device.").arg(device));
    if (S_ISREG(st.st_mode))
        return withHint(QStringLiteral("%1 is a regular file, not a serial device.").arg(device));
    if (!S_ISCHR(st.st_mode))
        return withHint(QStringLiteral("%1 is not a serial device.").arg(device));
    if (::access(path.constData(), R_OK) != 0 && errno == EACCES) {
        // The group named is the device's own, so the remedy fits this machine (dialout, uucp, ...).
        const QString group = QFileInfo(device).group();
        // A group without a name, or root, is not one to tell a user to join.
        if (group.isEmpty() || group == QLatin1String("root"))
            return Outcome::failure(
                QStringLiteral("Permission denied on %1. Ask the administrator for read access to it.").arg(device));
        return Outcome::failure(
            QStringLiteral("Permission denied on %1. Add your user to the group '%2' and log in again.")
                .arg(device, group));
    }
    return Outcome::success();
}

}  // namespace vantrel
