/*
 * Puts a symbolic link in place through a temporary name and later takes it away only if it still
 * holds the stored target.
 */
#include "sim_link.h"

#include "platform/symlink_swap.h"
#include "platform/system_error.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace vantrel {

Outcome SimLink::create(const QString &linkPath, const QString &target)
{
    const QFileInfo existing(linkPath);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too: a link
    // may be replaced whether or not its target exists.
    if (!existing.isSymLink() && existing.exists())
        return Outcome::failure(QStringLiteral("%1 exists and is not a symbolic link; leaving it alone").arg(linkPath));
    const QString tempPath = linkPath + QStringLiteral(".meter-sim-") + QString::number(qint64(getpid()));
    if (const int err = swapInSymlink(linkPath, target, tempPath); err != 0)
        return Outcome::failure(QStringLiteral("cannot make the link %1: %2").arg(linkPath, systemErrorText(err)));
    linkPath_ = linkPath;
    target_ = target;
    return Outcome::success();
}

void SimLink::remove()
{
    if (linkPath_.isEmpty())
        return;
    // Another simulator may have taken the name over since; its link is not ours to remove.
    const QByteArray name = QFile::encodeName(linkPath_);
    char target[4096];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target);
    // readlink() adds no terminating zero, so n is needed to build the name to compare.
    if (n > 0 && QByteArray(target, n) == QFile::encodeName(target_))
        ::unlink(name.constData());
    linkPath_.clear();
}

}  // namespace vantrel
