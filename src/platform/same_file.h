#pragma once
// Whether two names lead to one file, so that a file can be kept from being written through a second
// name: a symbolic link, a hard link, "." and "..", or a name that does not exist yet.
#include <QString>

namespace vantrel {

// The path a name will really reach: symbolic links and "." / ".." resolved, also for a file that does
// not exist yet (its folder is resolved).
QString resolvedPath(const QString &path);

// True when `a` and `b` lead to the same file: the same device and inode when both exist, otherwise the
// same resolved path.
bool sameFile(const QString &a, const QString &b);

}  // namespace vantrel
