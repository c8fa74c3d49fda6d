#include "platform/program_files.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace vantrel {

UserFolders userFoldersFromEnvironment()
{
    UserFolders user;
    user.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    user.home = QDir::homePath();
    user.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return user;
}

QString userDataFolder(const UserFolders &user)
{
    // The XDG rule: an unset, empty or relative value is ignored and the default taken.
    const QString base = !user.xdgDataHome.isEmpty() && QDir::isAbsolutePath(user.xdgDataHome)
                             ? user.xdgDataHome
                             : QDir(user.home).filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("vantrel")));
}

ProgramFolders portableFolders(const QString &dir)
{
    ProgramFolders folders;
    folders.layout = ProgramLayout::Portable;
    folders.programDir = dir;
    folders.helpFolder = QDir(dir).filePath(QLatin1StringView(kHelpFolderName));
    folders.scenarioFolder = QDir(dir).filePath(QLatin1StringView(kScenarioFolderName));
    folders.firstSaveFolder = dir;
    return folders;
}

ProgramFolders locateProgramFolders(const QString &executableDir, const UserFolders &user)
{
    const QDir exe(executableDir);
    const QString shared = QDir::cleanPath(exe.filePath(QStringLiteral("../share/vantrel")));
    const bool helpBeside = QFileInfo(exe.filePath(QLatin1StringView(kHelpFolderName))).isDir();
    const bool installed = !helpBeside && QFileInfo(QDir::cleanPath(executableDir)).fileName() == u"bin"
                           && QFileInfo(QDir(shared).filePath(QLatin1StringView(kHelpFolderName))).isDir();
    if (!installed)
        return portableFolders(executableDir);

    ProgramFolders folders;
    folders.layout = ProgramLayout::Installed;
    folders.programDir = userDataFolder(user);
    folders.helpFolder = QDir(shared).filePath(QLatin1StringView(kHelpFolderName));
    folders.scenarioFolder = QDir(shared).filePath(QLatin1StringView(kScenarioFolderName));
    // A documents folder that is not there yet would leave the dialog wherever the toolkit likes.
    folders.firstSaveFolder =
        !user.documents.isEmpty() && QFileInfo(user.documents).isDir() ? user.documents : user.home;
    return folders;
}

ProgramFolders locateProgramFolders(const QString &executableDir)
{
    return locateProgramFolders(executableDir, userFoldersFromEnvironment());
}

bool isOwnFile(const QString &path, const QString &programDir)
{
    if (programDir.isEmpty())
        return false;
    for (const char *name : kOwnFileNames)
        if (sameFile(path, QDir(programDir).filePath(QLatin1String(name))))
            return true;
    return false;
}

Outcome makeProgramDir(const ProgramFolders &folders)
{
    const QFileInfo info(folders.programDir);
    if (info.isDir())
        return Outcome::success();
    if (info.exists() || info.isSymLink())
        return Outcome::failure(QStringLiteral("%1 is in the way of the folder for your files: it is not a folder.")
                                    .arg(QDir::toNativeSeparators(folders.programDir)));
    errno = 0;
    if (!QDir().mkpath(folders.programDir)) {
        const int err = errno;
        return Outcome::failure(QStringLiteral("Cannot make the folder for your files, %1%2.")
                                    .arg(QDir::toNativeSeparators(folders.programDir),
                                         err ? QStringLiteral(": ") + systemErrorText(err) : QString()));
    }
    return Outcome::success();
}

}  // namespace vantrel
