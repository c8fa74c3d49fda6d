/*
 * Works out the labels of the virtual LCD: the Reading gives sign, digits and unit, the flag bits
 * of the frame give the annunciators.
 */
#include "display/lcd_state.h"

#include "meter/segments.h"

namespace vantrel {

LcdState lcdState(const Reading &reading, const MeterFrame &frame)
{
    LcdState s;
    s.NEG_LBL_visible = !reading.POSITIVE;
    s.DIGIT_LBL = reading.MSG_FLAG ? reading.MSG_TEXT : PACK_DIGIT(reading);
    s.MODE_LBL = reading.UNIT_TEXT;
    if (frame.FRAME_FLAGS3 & kFlags3Bat)
        s.BATTERY_LBL = QStringLiteral("BAT");
    if (frame.FRAME_FLAGS3 & kFlags3Auto)
        s.AUTO_LBL = QStringLiteral("AUTO");
    if (frame.FRAME_FLAGS3 & kFlags3Hold)
        s.HOLD_LBL = QStringLiteral("HOLD");
    s.MIN_LBL_visible = frame.FRAME_FLAGS2 & kFlags2Min;
    // One label serves DIODE, MAX and REL, so the first match wins: a diode reading with the MAX
    // bit set shows DIODE. DIODE and REL also override the MIN flag taken above.
    if (reading.FUNC_INDEX == FuncIndex::Diode) {
        s.FUNCTION_LBL = QStringLiteral("DIODE");
        s.MIN_LBL_visible = false;
    } else if (frame.FRAME_DIGIT4 & kPointBit) {
        // MAX leaves MIN as it is: the meter can show both.
        s.FUNCTION_LBL = QStringLiteral("MAX");
    } else if (frame.FRAME_FLAGS2 & kFlags2Rel) {
        s.FUNCTION_LBL = QStringLiteral("REL");
        s.MIN_LBL_visible = false;
    }
    return s;
}

}  // namespace vantrel
