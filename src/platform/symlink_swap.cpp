/*
 * Makes the link aside and lets rename, which replaces a name atomically, put it in place.
 */
#include "platform/symlink_swap.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace vantrel {

int swapInSymlink(const QString &path, const QString &target, const QString &tempPath)
{
    const QByteArray temp = QFile::encodeName(tempPath);
    ::unlink(temp.constData());
    if (::symlink(QFile::encodeName(target).constData(), temp.constData()) == 0
        && ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0)
        return 0;
    // Kept before the unlink below, which can set errno itself.
    const int err = errno;
    ::unlink(temp.constData());
    return err;
}

}  // namespace vantrel
