/*
 * Works out which folders this copy of the program uses and makes the one that holds its files.
 * The executable's folder, XDG_DATA_HOME and HOME come in as bytes. The overload taking
 * FolderBytes turns them into text, lets the overload taking text pick the layout from what lies
 * on the disk, and then refuses an installed layout whose data folder has no spelling or no base.
 * That verdict travels in ProgramFolders::usable, which makeProgramDir reads before it touches the
 * disk. Nothing is kept between calls, so each locating call looks again.
 */
#include "platform/program_files.h"
#include "platform/meter_folders.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>

namespace vantrel {

namespace {

// The folder of the running executable as the system names it. The application object would give it
// as text, and empty when that text names no file: exactly when the folder's name cannot be spelled.
QByteArray executableDirBytes()
{
    std::error_code error;
    // The link's target stays in bytes all the way, so a name that is not valid UTF-8 reaches
    // spelledFileName unchanged. Qt's text form serves only when /proc gives nothing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty())
        return QFile::encodeName(QCoreApplication::applicationDirPath());
    const QByteArray path = QByteArray::fromStdString(exe.native());
    const qsizetype slash = path.lastIndexOf('/');
    // "/opt/v/vantrel" has its last slash at 6 and gives "/opt/v". "/vantrel" has it at 0, where
    // left(0) would be empty, so the root is named outright.
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

QString unspelledFolderText(const QString &which, const QByteArray &bytes)
{
    // Both values go in with one arg call: a folder name that itself contains "%1" or "%2" is then
    // not taken for a place to fill.
    return QStringLiteral("%1, %2, has a name that is not valid UTF-8. This program cannot spell it, and would "
                          "keep its files in another folder, so it does not log. Rename the folder, or run "
                          "the program from a folder whose name is valid UTF-8.")
        .arg(which, printableFileName(bytes));
}

ProgramFolders refusedFolders(QString why)
{
    // The layout and the paths keep their defaults, so after a refusal Portable says nothing about
    // the copy.
    ProgramFolders folders;
    folders.usable = Outcome::failure(std::move(why));
    return folders;
}

}  // namespace

std::optional<QString> spelledFileName(const QByteArray &bytes)
{
    QString text = QFile::decodeName(bytes);
    // With UTF-8, the byte FF decodes to the replacement character, which encodes as EF BF BD, so
    // the comparison fails. Empty bytes come back empty and count as spelled; callers must test
    // for emptiness themselves.
    if (QFile::encodeName(text) != bytes)
        return std::nullopt;
    return text;
}

QString printableFileName(const QByteArray &bytes)
{
    // Valid stretches decode as they are; each byte that starts no valid sequence is shown by its value.
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = uchar(bytes[i]);
        // The lead byte's high bits give the length of its sequence. A continuation byte (80 to
        // BF) or F8 and above gives 0 and is shown by value.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // The lead byte only promises a length; the sequence must also fit in what is left and
        // survive the round trip. The bytes 61 FF C3 A9 give "a", then "\xFF", then "é". A lone C3
        // at the end does not fit and gives "\xC3".
        if (length > 0 && i + length <= bytes.size()) {
            const QByteArray sequence = bytes.mid(i, length);
            if (const std::optional<QString> spelled = spelledFileName(sequence)) {
                shown += *spelled;
                i += length;
                continue;
            }
        }
        shown += QStringLiteral("\\x%1").arg(QString::number(lead, 16).toUpper().rightJustified(2, u'0'));
        // Only the lead byte is passed over, so a valid character right after a broken sequence is
        // still spelled.
        ++i;
    }
    return shown;
}

FolderBytes folderBytesFromEnvironment()
{
    return {executableDirBytes(), qgetenv("XDG_DATA_HOME"), qgetenv("HOME")};
}

// With an empty home and no usable XDG value the result is a relative path; the overload taking
// FolderBytes clears it before a caller can use it.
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
    // Nothing is looked up on the disk: the help and scenario paths are given even when those
    // folders are missing, and usable stays a success.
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
    // The ".." is resolved in the text alone: "/usr/bin" gives "/usr/share/vantrel".
    const QString shared = QDir::cleanPath(exe.filePath(QStringLiteral("../share/vantrel")));
    const bool helpBeside = QFileInfo(exe.filePath(QLatin1StringView(kHelpFolderName))).isDir();
    // cleanPath drops a trailing slash, without which fileName() of "/usr/bin/" would be empty and
    // the copy would pass for portable.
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

ProgramFolders locateProgramFolders(const FolderBytes &given)
{
    const std::optional<QString> executableDir = spelledFileName(given.executableDir);
    // An empty name has a spelling, so it needs this test of its own.
    if (given.executableDir.isEmpty())
        return refusedFolders(QStringLiteral("The folder of this program cannot be found, so it does not log."));
    if (!executableDir)
        return refusedFolders(unspelledFolderText(QStringLiteral("The folder of this program"), given.executableDir));
    const std::optional<QString> xdgDataHome = spelledFileName(given.xdgDataHome);
    const std::optional<QString> home = spelledFileName(given.home);
    UserFolders user;
    // An unspellable value becomes empty here, just like an unset one. The checks after the layout
    // is known tell the two apart by the bytes.
    user.xdgDataHome = xdgDataHome.value_or(QString());
    user.home = home.value_or(QString());
    // The documents folder lies under the home folder, so it has a spelling only when that has one.
    if (home)
        user.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The layout has to be known first: a portable copy does not use XDG_DATA_HOME or HOME, so a
    // bad value in either must not stop it.
    ProgramFolders folders = locateProgramFolders(*executableDir, user);
    if (folders.layout == ProgramLayout::Installed) {
        // The XDG rule takes the variable only when it is set and absolute, so an unspellable value
        // that the rule would ignore is ignored here too.
        const bool xdgTaken = !given.xdgDataHome.isEmpty() && given.xdgDataHome.startsWith('/');
        // At most one reason applies, and it concerns the variable the data folder is built from.
        // With XDG_DATA_HOME at "/data", a missing or unspellable HOME is no obstacle.
        QString why;
        if (xdgTaken && !xdgDataHome)
            why = unspelledFolderText(QStringLiteral("XDG_DATA_HOME"), given.xdgDataHome);
        else if (!xdgTaken && !home)
            why = unspelledFolderText(QStringLiteral("Your home folder"), given.home);
        else if (!xdgTaken && given.home.isEmpty())
            why = QStringLiteral("HOME is not set, so this program has no folder for your files and does not log.");
        if (!why.isEmpty()) {
            // The folder found above may be a wrong one: an unspellable XDG_DATA_HOME was passed
            // on as empty, so programDir was built from HOME. Clearing it keeps files out of
            // there.
            folders.programDir.clear();
            folders.usable = Outcome::failure(why);
        }
        // Without a spelled home both candidates for the save dialog were empty. The data folder
        // stands in, or nothing when that was refused as well.
        if (!home)
            folders.firstSaveFolder = folders.programDir;
    }
    return folders;
}

ProgramFolders locateProgramFolders(const QString &executableDir)
{
    // Only the executable's folder is replaced; the user's folders still come from the
    // environment. Going back to bytes puts the given text through the same round-trip check.
    FolderBytes given = folderBytesFromEnvironment();
    given.executableDir = QFile::encodeName(executableDir);
    return locateProgramFolders(given);
}

ProgramFolders locateThisProgramsFolders()
{
    return locateProgramFolders(folderBytesFromEnvironment());
}

QString ownFilePath(const QString &programDir, const char *name)
{
    return programDir.isEmpty() ? QString() : QDir(programDir).filePath(QLatin1String(name));
}

bool isOwnFile(const QString &path, const QString &programDir)
{
    // The search ends at the first match; a false answer means that each name was compared in each
    // folder meterFamily gave.
    for (const QString &dir : meterFamily(programDir))
        for (const char *name : kOwnFileNames)
            if (sameFile(path, ownFilePath(dir, name)))
                return true;
    return false;
}

Outcome makeProgramDir(const ProgramFolders &folders)
{
    // This comes before the test for an empty programDir, since a refusal leaves that empty too
    // and its own message says more.
    if (!folders.usable.ok)
        return folders.usable;
    if (folders.programDir.isEmpty())
        return Outcome::failure(QStringLiteral("This program has no folder for your files."));
    const QFileInfo info(folders.programDir);
    if (info.isDir())
        return Outcome::success();
    // exists() follows links and is false for a link that leads nowhere, so isSymLink() is needed
    // to catch that case. A link to a folder has already passed isDir().
    if (info.exists() || info.isSymLink())
        return Outcome::failure(QStringLiteral("%1 is in the way of the folder for your files: it is not a folder.")
                                    .arg(QDir::toNativeSeparators(folders.programDir)));
    // mkpath returns only true or false, so the reason is taken from errno. Zeroing it first keeps
    // an older error out of the message; if it is still 0, the message ends without a reason.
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
