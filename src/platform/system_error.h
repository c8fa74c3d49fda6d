#pragma once
// The system's own words for a failed call, as every message of the program quotes them.
#include <QString>

namespace vantrel {

// The text of an errno value, such as "No space left on device". Safe to call from any thread.
QString systemErrorText(int error);

}  // namespace vantrel
