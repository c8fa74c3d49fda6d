/*
 * Reads, makes and removes the symbolic links that stand for COM ports. Both changing calls refuse
 * a number that is no port, then an entry that is no link, and touch the disk last, so a refusal
 * leaves the folder as it was. Nothing is remembered between calls: the folder itself is the
 * state, looked at afresh each time.
 */
#include "meter/com_links.h"

#include "meter/com_ports.h"
#include "platform/program_files.h"
#include "platform/symlink_swap.h"
#include "platform/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace vantrel {

namespace {

// Only a link is the program's own: a file or folder of that name is the user's.
Outcome refuseNonLink(const QString &path, int comPort)
{
    const QFileInfo entry(path);
    // QFileInfo follows links, so exists() is false for a link whose device is gone. Such a link
    // passes here and can still be replaced or removed.
    if (entry.isSymLink() || !entry.exists())
        return Outcome::success();
    return Outcome::failure(
        QStringLiteral("%1 is a %2, not a link, so COM %3 was left as it is. Move it away to "
                       "assign a device to COM %3.")
            .arg(QDir::toNativeSeparators(path), entry.isDir() ? QStringLiteral("folder") : QStringLiteral("file"))
            .arg(comPort));
}

}  // namespace

QString comLinkTarget(const QString &programDir, int comPort)
{
    const QFileInfo entry(comLinkPath(programDir, comPort));
    return entry.isSymLink() ? entry.symLinkTarget() : QString();
}

Outcome assignComLink(const QString &programDir, int comPort, const QString &device)
{
    if (!isComPort(comPort))
        return Outcome::failure(noSuchComPortText(comPort));
    // A relative target would be resolved from the link's own folder, not from the working
    // directory. Trimming serves the test alone; device goes on as given.
    if (device.trimmed().isEmpty() || !QDir::isAbsolutePath(device))
        return Outcome::failure(QStringLiteral("Give the device as a full path, such as /dev/ttyUSB0."));
    const QString path = comLinkPath(programDir, comPort);
    if (const Outcome ok = refuseNonLink(path, comPort); !ok.ok)
        return ok;
    // Made beside the old link and renamed over it, so COMn is never missing in between.
    if (const int err = swapInSymlink(path, device, path + QStringLiteral(".new")); err != 0) {
        return Outcome::failure(
            QStringLiteral("Cannot make the link %1: %2.").arg(QDir::toNativeSeparators(path), systemErrorText(err)));
    }
    return Outcome::success();
}

Outcome clearComLink(const QString &programDir, int comPort)
{
    if (!isComPort(comPort))
        return Outcome::failure(noSuchComPortText(comPort));
    const QString path = comLinkPath(programDir, comPort);
    if (const Outcome ok = refuseNonLink(path, comPort); !ok.ok)
        return ok;
    // With no link there is nothing to unlink, and the call ends in success.
    if (QFileInfo(path).isSymLink() && ::unlink(QFile::encodeName(path).constData()) != 0) {
        // Kept at once, since building the message may change errno.
        const int err = errno;
        return Outcome::failure(
            QStringLiteral("Cannot remove the link %1: %2.").arg(QDir::toNativeSeparators(path), systemErrorText(err)));
    }
    return Outcome::success();
}

}  // namespace vantrel
