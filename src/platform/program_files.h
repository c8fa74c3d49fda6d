#pragma once
// The names and places of the program's own files. A copy that runs from its build folder or an unpacked
// folder keeps everything in the folder of the executable; an installed copy reads its help and scenarios
// from share/vantrel and keeps the user's files in the user's data folder.
#include <QDir>
#include <QString>
#include <optional>

#include "platform/outcome.h"

namespace vantrel {

inline constexpr char kBufferFileName[] = "BUFFER.SWP";
// A copy of the program that logs holds this beside the buffer file, so a second copy keeps off it.
inline constexpr char kBufferLockFileName[] = "BUFFER.SWP.lock";
// Beside the buffer file: how many of its records a run has logged, their dates, and whether the run
// ended, so that a run cut off by a crash, a kill or a power cut can be taken up again.
inline constexpr char kRunRecordFileName[] = "BUFFER.RUN";
inline constexpr const char *kSettingsFileName = "DEFAULT.CFG";
// The alarm limits of each function, in a file of their own so that DEFAULT.CFG keeps its seven bytes.
inline constexpr char kLimitsFileName[] = "LIMITS.CFG";
// The options DEFAULT.CFG has no room for (the X axis's labels), for the same reason.
inline constexpr char kOptionsFileName[] = "OPTIONS.CFG";
// One HTML file a topic.
inline constexpr char kHelpFolderName[] = "VANTREL.HLP";
inline constexpr char kScenarioFolderName[] = "scenarios";
// Held by the window or logger that has this folder's meter, for as long as it runs (see meter_lock.h).
inline constexpr char kMeterLockFileName[] = "METER.lock";

// The files the program keeps in its folder. No export and no log output may ever write onto one of
// them; a file the program comes to keep there joins this list, and every such refusal knows it.
inline constexpr const char *kOwnFileNames[] = {kBufferFileName,   kBufferLockFileName, kRunRecordFileName,
                                                kSettingsFileName, kLimitsFileName,     kOptionsFileName,
                                                kMeterLockFileName};

// True when `path` leads to one of the own files of `programDir` (also through a link or a second name),
// or of another meter's folder beside it: no meter's export may write over another's files.
bool isOwnFile(const QString &path, const QString &programDir);

// The name COM n goes by: its entry in the program's folder (a link to the port's device, or the device
// itself), its item of the COM menu, what vantrel-log says for it.
inline QString comPortName(int comPort)
{
    return QStringLiteral("COM%1").arg(comPort);
}

// Where that entry is in the program's folder. No folder gives no path: an empty folder would make
// the name relative to wherever the program was started.
inline QString comLinkPath(const QString &programDir, int comPort)
{
    return programDir.isEmpty() ? QString() : QDir(programDir).filePath(comPortName(comPort));
}

// A file of the program's own in its folder; empty without a folder, so that the file's reader and
// writer fail instead of working on a name relative to the working directory or the root.
QString ownFilePath(const QString &programDir, const char *name);

enum class ProgramLayout { Portable, Installed };

struct ProgramFolders {
    ProgramLayout layout = ProgramLayout::Portable;
    // The program's folder of every file rule: BUFFER.SWP, its lock, DEFAULT.CFG and the COMn links live
    // here together, because together they stand for one copy of the program.
    QString programDir;
    QString helpFolder;       // the VANTREL.HLP folder
    QString scenarioFolder;   // the simulator's shipped scenarios
    QString firstSaveFolder;  // where the save dialog opens while no file has been chosen
    // A failure when this copy has no folder for its files: the folder it would use has a name it cannot
    // spell (see spelledFileName), or is not to be found. Then programDir is empty, and no front end may
    // log or touch a file of its own; the message is the whole refusal, for the user.
    Outcome usable = Outcome::success();
    // Which meter this copy logs: 1 in programDir as located, 2 and on in folders of their own inside
    // it (see meter_folders.h). metersDir is meter 1's folder; empty means programDir.
    int meter = 1;
    QString metersDir;
};

// What the environment says, read once, so the rule itself is a function of its inputs.
struct UserFolders {
    QString xdgDataHome;  // $XDG_DATA_HOME as set; empty when unset
    QString home;
    QString documents;
};

// The same, as the system holds them: names are bytes, and only bytes that come back whole from the
// program's text (see spelledFileName) may become one of its paths.
struct FolderBytes {
    QByteArray executableDir;
    QByteArray xdgDataHome;  // empty when unset
    QByteArray home;
};
FolderBytes folderBytesFromEnvironment();

// The program names files in text, and a name turns back into the system's bytes through the local
// 8-bit encoding (UTF-8). Bytes that are not valid in it come back as other bytes: a file of that
// name would be made, read or refused somewhere else. Such a name has no spelling: nullopt.
std::optional<QString> spelledFileName(const QByteArray &bytes);
// A name for a message, spelled where it can be and its stray bytes written as \xNN.
QString printableFileName(const QByteArray &bytes);

// Installed: the executable sits in a folder named bin, there is no VANTREL.HLP beside it, and
// ../share/vantrel/VANTREL.HLP is there. Everything else, a missing help included, is portable.
ProgramFolders locateProgramFolders(const QString &executableDir, const UserFolders &user);
ProgramFolders locateProgramFolders(const QString &executableDir);
// From the bytes: refused (ProgramFolders::usable) when a folder the layout uses cannot be spelled.
ProgramFolders locateProgramFolders(const FolderBytes &given);
// This running copy's folders, from its executable and its environment.
ProgramFolders locateThisProgramsFolders();

// Everything in one folder, as a copy run from its own folder has it.
ProgramFolders portableFolders(const QString &dir);

// The user's data folder of an installed copy, $XDG_DATA_HOME/vantrel or ~/.local/share/vantrel.
QString userDataFolder(const UserFolders &user);

// Makes the program's folder when it is missing; a failure's message says why it could not, for the user.
Outcome makeProgramDir(const ProgramFolders &folders);

}  // namespace vantrel
