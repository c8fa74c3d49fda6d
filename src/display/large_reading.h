#pragma once
// The large reading: what the virtual LCD shows, laid out to be read from across the bench. It is made
// from the LCD's own state, so the two can never tell different things.
#include "display/lcd_state.h"
#include "meter/func_index.h"

#include <QString>
#include <QStringList>

namespace vantrel {

struct LargeReading {
    QString value;  // the LCD's digits or message, with "-" in front while its minus sign shows
    QString unit;   // the LCD's unit with its prefix, without " AC": "mV", "KOHM", "°C"
    QString acDc;   // "AC" or "DC" where the function has one, else ""
    // The lit annunciators in the LCD's order: AUTO, HOLD, BAT, MIN, then MAX, DIODE or REL.
    QStringList annunciators;
    friend bool operator==(const LargeReading &, const LargeReading &) = default;
};

// `function` is the Reading's FUNC_INDEX of the frame the LCD shows: it tells DC volts and amps, whose
// unit the LCD shows bare, from the other functions.
LargeReading largeReading(const LcdState &lcd, FuncIndex function);

}  // namespace vantrel
