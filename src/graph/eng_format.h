#pragma once
// A measured amplitude as a short number with an SI prefix letter, for the cursor read-outs
// (the base unit is appended by the caller: "1.5" "m" + "V").
#include <QString>

namespace vantrel {

QString ENG_FORMAT(double value);

}  // namespace vantrel
