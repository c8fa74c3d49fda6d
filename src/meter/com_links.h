#pragma once
// Assigning a device to COM 1..4: the entry COMn in the program's folder becomes a symbolic link to it.
// Everything that opens COM n (Start, the reconnect, the tooltips) follows the link as it always did.
#include <QString>

#include "platform/outcome.h"

namespace vantrel {

// The device COMn's link names, as written; empty when COMn is no link.
QString comLinkTarget(const QString &programDir, int comPort);

// Points COMn at device (when not ok, the message says why not, for the user), replacing a link that is there; a
// regular file or a folder named COMn is not the program's to remove and is left alone.
Outcome assignComLink(const QString &programDir, int comPort, const QString &device);

// Removes the link COMn, so COM n opens its built-in port again. No link there is no failure.
Outcome clearComLink(const QString &programDir, int comPort);

}  // namespace vantrel
