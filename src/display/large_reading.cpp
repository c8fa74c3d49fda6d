/*
 * Rearranges the LCD's labels into a signed value, a bare unit, an AC or DC mark and a list of lit
 * annunciators.
 */
#include "display/large_reading.h"

namespace vantrel {

namespace {
// How UNIT_TEXT writes the AC functions' units ("V AC", "mA AC").
constexpr QLatin1StringView kAcSuffix(" AC");
}  // namespace

LargeReading largeReading(const LcdState &lcd, FuncIndex function)
{
    LargeReading large;
    large.value = lcd.NEG_LBL_visible ? QLatin1Char('-') + lcd.DIGIT_LBL : lcd.DIGIT_LBL;
    large.unit = lcd.MODE_LBL;
    // The unit is asked before the function: "mV AC" splits into "mV" and "AC", and DC is
    // considered only when that suffix is absent.
    if (large.unit.endsWith(kAcSuffix)) {
        large.unit.chop(kAcSuffix.size());
        large.acDc = QStringLiteral("AC");
    } else if (function == FuncIndex::DcVolts || function == FuncIndex::DcAmps) {
        large.acDc = QStringLiteral("DC");
    }
    for (const QString *text : {&lcd.AUTO_LBL, &lcd.HOLD_LBL, &lcd.BATTERY_LBL})
        if (!text->isEmpty())
            large.annunciators << *text;
    if (lcd.MIN_LBL_visible)
        large.annunciators << lcd.MIN_LBL;
    if (!lcd.FUNCTION_LBL.isEmpty())
        large.annunciators << lcd.FUNCTION_LBL;
    return large;
}

}  // namespace vantrel
