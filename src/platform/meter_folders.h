#pragma once
// Several meters from one copy of the program. Meter 1 keeps the program's folder exactly as a copy
// with one meter has it; meter n (2 and on) has a folder of its own inside it, METERn, with its own
// BUFFER.SWP and lock, record of the run, DEFAULT.CFG, LIMITS.CFG and COM links. Help and scenarios
// are the copy's, shared.
#include "platform/program_files.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vantrel {

inline constexpr int kFirstMeter = 1;
// Enough for a bench full of meters; each has the four COM links of its own.
inline constexpr int kLastMeter = 16;
inline constexpr char kMeterFolderPrefix[] = "METER";

inline constexpr bool isMeter(int meter)
{
    return meter >= kFirstMeter && meter <= kLastMeter;
}

// "METER2" for meter 2; "" for meter 1, whose files are the program folder's own.
QString meterFolderName(int meter);
// The folder of `meter` when meter 1's is `metersDir`.
QString meterDir(const QString &metersDir, int meter);
// The meter that a folder of this name inside meter 1's folder holds; nothing for any other name.
std::optional<int> meterOfFolderName(const QString &name);
// The folders of every meter of the copy that `programDir` is a meter of, `programDir` itself first.
QStringList meterFamily(const QString &programDir);

// The folders of `meter` from those located for the copy (which are meter 1's): its files in its own
// folder, the help, the scenarios and the save dialog's first folder the copy's.
ProgramFolders meterFolders(const ProgramFolders &located, int meter);
// Meter 1's folder, where the folders of the others are.
inline QString metersDirOf(const ProgramFolders &folders)
{
    return folders.metersDir.isEmpty() ? folders.programDir : folders.metersDir;
}

// --meter's value, for the window and vantrel-log alike: a meter's number, nothing for anything else.
std::optional<int> parseMeterNumber(const QString &text);
// What --meter refuses, one line.
QString meterNumberError(const QString &text);

// "Meter 2".
QString meterName(int meter);
// The window's title for the caption the window has now ("Vantrel 1.0", "Vantrel 1.0 - <file>"): the
// meter is named right after the program's name ("Vantrel 1.0 - Meter 2 - <file>") when another meter
// is open too, and always for a meter other than 1, whose files are not where one meter keeps them.
QString meterWindowTitle(const QString &caption, int meter, bool otherMeterOpen);

// The name of the local socket by which a second start of a meter's window finds the first one: one
// for each meter folder, user and display, so that only this user's window on this display answers.
QString meterServerName(const QString &meterDir, quint32 userId, const QString &display);

}  // namespace vantrel
