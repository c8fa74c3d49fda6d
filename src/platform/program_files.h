#pragma once
// The program's own files and folders, all in the program's folder (the folder of the executable).
#include <QString>

inline constexpr char kBufferFileName[] = "BUFFER.SWP";
// A copy of the program that logs holds this beside the buffer file, so a second copy keeps off it.
inline constexpr char kBufferLockFileName[] = "BUFFER.SWP.lock";
inline constexpr const char *SETTINGS_FILE_NAME = "DEFAULT.CFG";
// One HTML file a topic.
inline constexpr char kHelpFolderName[] = "VANTREL.HLP";

// The entry that stands for COM n: a link to the port's device, or the device itself.
inline QString comLinkName(int comPort)
{
    return QStringLiteral("COM%1").arg(comPort);
}
