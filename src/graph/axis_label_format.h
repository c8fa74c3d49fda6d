#pragma once
// Tick label texts of the graph's axes from a label format such as "#.###k" or ".###k":
// up to three decimals and an SI prefix letter ("k" in the format asks for it).
#include <QString>

namespace vantrel {

struct AxisLabelFormat {
    QString prefix;  // literal text before the number
    QString suffix;  // literal text after it (e.g. the blanks that keep labels off the axis)
    bool hasNumber = false;
    bool leadingZero = true;  // ".###" writes 0.5 as ".5"
    int minDecimals = 0;      // '0' after the point
    int maxDecimals = 0;      // '0' and '#' after the point
    bool siPrefix = false;

    // A format without digit placeholders is shown as it is: one of only blanks shows no numbers.
    static AxisLabelFormat parse(const QString &format);
    QString label(double value) const;
};

}  // namespace vantrel
