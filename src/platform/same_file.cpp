/*
 * Compares two names by device and inode when both can be reached, and by resolved path when
 * neither can.
 */
#include "platform/same_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace vantrel {

QString resolvedPath(const QString &path)
{
    QFileInfo info(path);
    // A link that leads nowhere yet leads to the file an open with O_CREAT would make.
    for (int hops = 0; !info.exists() && info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    // A missing file has no canonical path, so its folder is resolved and the name put after it:
    // with plain folders /a and /b, /a/../b/new becomes /b/new.
    const QString dir = info.absoluteDir().canonicalPath();
    return dir.isEmpty() ? info.absoluteFilePath() : dir + QLatin1Char('/') + info.fileName();
}

bool sameFile(const QString &a, const QString &b)
{
    // An empty name leads to no file, so two empty names are not the same.
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa {};
    struct stat sb {};
    const bool aExists = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool bExists = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    if (aExists && bExists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (aExists != bExists)
        return false;
    return resolvedPath(a) == resolvedPath(b);
}

}  // namespace vantrel
