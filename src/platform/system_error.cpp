#include "platform/system_error.h"

#include <QtGlobal>

namespace vantrel {

QString systemErrorText(int error)
{
    // Qt's own, which reads strerror_r: no other thread's failure can change the text under us.
    return qt_error_string(error);
}

}  // namespace vantrel
