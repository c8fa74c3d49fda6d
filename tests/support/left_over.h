#pragma once
// The temporary a write cut off by a kill leaves beside its target, as the next start or save finds it:
// last written a while ago.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace vantrel {

// Sets the time `path` itself (not what a link leads to) was last written to `seconds` ago.
inline bool writtenAgo(const QString &path, int seconds)
{
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A file at `path` holding a few bytes, written `seconds` ago.
inline bool leaveTemporary(const QString &path, int seconds = 120)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("cut off") != 7)
        return false;
    file.close();
    return writtenAgo(path, seconds);
}

}  // namespace vantrel
