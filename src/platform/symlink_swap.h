#pragma once
// Pointing a name at a device or a pseudo-terminal by a symbolic link made under a temporary name and
// renamed over the name: whoever opens the name meanwhile finds the old link or the new one, never none.
#include <QString>

namespace vantrel {

// 0 once path is a link to target; else the errno of the step that failed, with path as it was and the
// temporary name removed again. A leftover at tempPath from an earlier attempt is removed first.
int swapInSymlink(const QString &path, const QString &target, const QString &tempPath);

}  // namespace vantrel
