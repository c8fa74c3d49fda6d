#pragma once
// What each label of the virtual LCD shows for a Reading and the kept frame.
// The caller skips the refresh entirely while STOPPED is True, and shows DIGIT_FRAME after applying.
#include "meter/meter_frame.h"
#include "meter/reading.h"

#include <QString>

namespace vantrel {

struct LcdState {
    QString DIGIT_LBL;  // number without sign, or the message with its blanks
    bool NEG_LBL_visible = false;
    QString MODE_LBL;      // unit with prefix
    QString FUNCTION_LBL;  // "DIODE", "MAX", "REL" or ""
    QString MIN_LBL = QStringLiteral("MIN");
    bool MIN_LBL_visible = false;
    QString HOLD_LBL;
    QString AUTO_LBL;
    QString BATTERY_LBL;

    bool operator==(const LcdState &) const = default;
};

LcdState lcdState(const Reading &reading, const MeterFrame &frame);

}  // namespace vantrel
