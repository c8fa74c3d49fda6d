#pragma once
// The Save As loop every export runs: the dialog, the chosen name completed, what can never take the
// export refused, and the overwrite question for the completed name, which the dialog never saw.
#include "datalog/text_export.h"

#include <functional>

namespace vantrel {

class Dialogs;

// Completes the name the dialog gave with the filter left selected in it.
using NameCompletion = std::function<QString(const QString &chosen, const QString &filter)>;

// True when a name was taken into `names`; false on a cancel or a refusal (told to the user). No to the
// overwrite question goes back to the dialog, as a save dialog does. Without `complete`, the kind's
// suffix completes a bare name.
bool chooseExportTarget(Dialogs &dialogs, const ExportKind &kind, TextExportNames &names,
                        const QString &firstSaveFolder, const QString &programDir, const NameCompletion &complete = {});

}  // namespace vantrel
