#pragma once
// Why a device file cannot be opened for reading by this user, in the words the user reads both when
// Start fails and when a device is being assigned to a COM port.
#include "platform/outcome.h"

#include <QString>

namespace vantrel {

// Success when the device may be opened; a failure's message is the whole problem, in sentences. hint
// follows the reasons a different device or link would cure (missing, a folder, a plain file, no serial
// device); a refused permission carries its own remedy.
Outcome checkDeviceAccess(const QString &device, const QString &hint = {});

}  // namespace vantrel
