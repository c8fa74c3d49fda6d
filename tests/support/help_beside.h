#pragma once
// The help topics beside a test's program folder, as the build puts them beside the real program.
#include <QDir>
#include <QFile>

namespace vantrel {

inline void copyHelpInto(const QString &programDir)
{
    const QDir from(QStringLiteral(VANTREL_BIN_DIR "/VANTREL.HLP"));
    QDir(programDir).mkdir(QStringLiteral("VANTREL.HLP"));
    for (const QString &name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(programDir).filePath(QStringLiteral("VANTREL.HLP/") + name));
}

}  // namespace vantrel
