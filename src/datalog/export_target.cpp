/*
 * Settles one export file name by putting each answer through tests in a fixed order: not empty,
 * usable as a target, then new or agreed to be replaced. Only a name that passes them all reaches
 * acceptChosenName, whose result is the caller's.
 */
#include "datalog/export_target.h"

#include "platform/dialogs.h"

#include <QFileInfo>

namespace vantrel {

bool chooseExportTarget(Dialogs &dialogs, const ExportKind &kind, TextExportNames &names,
                        const QString &firstSaveFolder, const QString &programDir, const NameCompletion &complete)
{
    for (;;) {
        const SaveAsDialog box = saveAsDialog(names, firstSaveFolder, kind);
        SaveRequest request;
        request.title = box.title;
        request.filter = box.filter;
        request.initialLocation = box.initialLocation;
        // The question is asked here, for the name with its suffix, which the dialog never sees.
        request.confirmOverwrite = false;
        request.pathMustExist = true;
        QString filter;
        request.chosenFilter = &filter;
        const QString answer = dialogs.saveFileName(request);
        // An empty answer stays empty, so a cancel never gains a suffix and becomes a name. An
        // empty result from `complete` ends the export in the same way.
        const QString chosen = answer.isEmpty() ? QString()
                               : complete       ? complete(answer, filter)
                                                : completeSuffix(answer, kind);
        if (chosen.isEmpty())
            return false;
        // Refusal comes before the overwrite question, so nobody is asked about replacing a file
        // that is then turned down.
        if (const Outcome usable = checkExportTarget(chosen, programDir, kind); !usable.ok) {
            dialogs.message(notice(usable.message, MessageIcon::Exclamation));
            return false;
        }
        if (QFileInfo::exists(chosen)
            && dialogs.message(
                   {box.title, replaceQuestionText(chosen), MessageIcon::Exclamation, MessageButtons::YesNo, {}})
                   != MessageAnswer::Yes)
            continue;  // back to the dialog, as a save dialog does
        return acceptChosenName(names, chosen);
    }
}

}  // namespace vantrel
