#pragma once
// The current decoded reading: what the meter shows now. Written only by DECODE_READING (and start-up).
#include "meter/func_index.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace vantrel {

// The temperature units as UNIT_TEXT and BASE_UNIT spell them; the log tells °F apart by this text.
inline constexpr QStringView kCelsiusUnit = u"\u00B0C";
inline constexpr QStringView kFahrenheitUnit = u"\u00B0F";

struct Reading {
    FuncIndex FUNC_INDEX = FuncIndex::None;
    QString UNIT_TEXT;  // as on the LCD, prefix included: "mV", "KOHM", "Logic", "°C"
    QString BASE_UNIT;  // without prefix, for the graph axis
    double PREFIX_FACTOR = 1.0;
    std::int16_t DP_DIVISOR = 1;  // 1, 10, 100 or 1000
    double COUNT_VALUE = 0;       // display digits as a whole number 0..9999, or a message's substitute
    bool POSITIVE = false;        // the minus annunciator is off
    bool REL_ON = false;
    bool MSG_FLAG = false;  // the digits are not a number; MSG_TEXT is shown
    QString MSG_TEXT;
    std::int16_t MSG_INDEX = 0;  // index of MSG_TEXT in MSG_TABLE
    double REL_REF = 4000;       // signed count of the last number read with REL off
    bool REL_LATCHED = false;
    double REL_POS_LIMIT = 0;
    double REL_NEG_LIMIT = 0;

    // The signed value in base units, as the log and the graph use it.
    double value() const
    {
        const double v = COUNT_VALUE / DP_DIVISOR * PREFIX_FACTOR;
        return POSITIVE ? v : -v;
    }
};

}  // namespace vantrel
