#pragma once
// A measured amplitude as a short number with an SI prefix letter, for the cursor read-outs
// (the base unit is appended by the caller: "1.5" "m" + "V").
#include <QString>

namespace vantrel {

QString ENG_FORMAT(double value);

// The value with ENG_FORMAT's prefix letter but with the digits a display step of 10^step gives
// (none below the unit): 2 at step -3 is "2.000", 0.0015 at step -4 "1.5m", 150 at step 0 "150".
QString engFormatAtStep(double value, int step);

}  // namespace vantrel
