#pragma once
// The File menu's exports: Save and Save As of the text log, Export CSV and Save Graph Image. Each
// chooses its file through the one Save As loop, writes through the program's one writer and tells a
// failure the same way; a whole-log export counts as a save.
#include "datalog/text_export.h"

#include <QString>
#include <functional>

class QWidget;

namespace vantrel {

class Dialogs;
class GraphWidget;
class LoggingSession;

class ExportCommands {
public:
    // `window` holds the progress of an export; `showCaption` takes the caption that names the saved
    // text file.
    ExportCommands(LoggingSession &session, Dialogs &dialogs, GraphWidget &graph, QWidget &window,
                   std::function<void(const QString &)> showCaption, const QString &programDir,
                   const QString &firstSaveFolder)
        : session_(session), dialogs_(dialogs), graph_(graph), window_(window), showCaption_(std::move(showCaption)),
          programDir_(programDir), firstSaveFolder_(firstSaveFolder)
    {}

    void SAVE_LOG();
    void SAVE_LOG_AS();
    void exportCsv();
    void saveGraphImage();
    // "Save Alarms...": the Alarms window's list, as CSV.
    void saveAlarms();

private:
    void writeTextLog();
    void reportSkipped(qint64 skipped, const QString &target);  // the message after an export that left records out

    LoggingSession &session_;
    Dialogs &dialogs_;
    GraphWidget &graph_;
    QWidget &window_;
    std::function<void(const QString &)> showCaption_;
    QString programDir_;
    QString firstSaveFolder_;
    TextExportNames imageNames_;   // the graph image chosen last; Clear memory leaves it
    TextExportNames alarmsNames_;  // the alarms file chosen last
};

}  // namespace vantrel
