#pragma once
// Saving the whole log as a text file (WRITE_TEXT_LOG) and the small decisions of SAVE_LOG / SAVE_LOG_AS.
// The dialog and the messages are the window's; it shows ExportResult::message when a save fails.
#include <QString>

#include "datalog/sample_buffer.h"

inline constexpr char kProgramCaption[] = "Vantrel 1.0";

struct TextExportNames {
    QString TEXT_FILE_NAME;    // full path of the text file chosen last
    QString TEXT_DIALOG_PATH;  // the same path, the dialog's initial location
};

// SAVE_LOG: true when it must run SAVE_LOG_AS (no name chosen yet), false to write TEXT_FILE_NAME.
bool saveLogNeedsDialog(const TextExportNames &names);

struct SaveAsDialog {
    QString title;            // "Save As"
    QString filter;           // "*.txt"
    QString initialLocation;  // TEXT_DIALOG_PATH, or the program's folder
};
SaveAsDialog saveAsDialog(const TextExportNames &names, const QString &programDir);

// SAVE_LOG_AS step 4: false when the user cancelled (""), else both names take the chosen path.
bool acceptChosenName(TextExportNames &names, const QString &chosen);

struct ExportResult {
    bool ok = false;
    QString caption;  // on success: "Vantrel 1.0 - <file>"; the caption is left alone on failure
    QString message;  // on failure: what went wrong, naming the file
};

// Writes every record (complete blocks from the pending copies or the file, then the current block)
// as export lines with CR LF, Latin-1, through a QSaveFile: a failed save leaves any old file as it was.
// Refuses the program's own files (BUFFER.SWP, DEFAULT.CFG, BUFFER.SWP.lock in `programDir`).
ExportResult WRITE_TEXT_LOG(const SampleBuffer &buffer, const QString &TEXT_FILE_NAME, const QString &programDir);
