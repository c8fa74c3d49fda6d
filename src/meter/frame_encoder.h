#pragma once
// Builds the 9-byte frame a K7-340 sends for a given display: the exact inverse of the frame search
// and DECODE_READING. Used by the meter simulator and by tests that need real frames.
//
//   MeterDisplay d;                 // function 0 (DC V), no prefix
//   d.digits = "1.234";
//   QByteArray bytes = encodeFrame(d);   // 9 bytes, checksum included, accepted by READ_FRAME
//
// By default the encoder sets the unit bits that the function's plausibility row requires (V for
// function 0, V and AC for 1, A for 2..4, ohm for 8, F for 9, Hz for 10..12, % for 13..15, s for
// 16..18, V and the diode symbol for 19, the beep symbol for 20, hFE for 21, dBm for 23) and the
// always-set bit of FRAME_FLAGS3. It does not refuse a combination the meter would never send
// (MIN with REL, a prefix a function does not allow, ...): such a frame simply fails the check,
// which is what a test of the check or a garbage scenario wants.
#include "meter/meter_frame.h"
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vantrel {

enum class UnitPrefix : std::uint8_t { None, Nano, Micro, Milli, Kilo, Mega };

struct MeterDisplay {
    std::uint8_t function = 0;  // FRAME_MODE, 0..25 (26..255 are encoded as given and fail the check)

    // What the four digit places show, leftmost first, with at most one '.' before the second,
    // third or fourth place. Fewer than four places are padded with blanks on the left ("40" shows
    // as "  40"). A number uses '0'..'9' and ' '. Any other character makes it a message, spelled
    // with the meter's letters: " OF ", "----", " HI ", " LO ", "OPEn", "Shrt", "PLoc", " hFE",
    // " EF " (letters: I - r F P n h H L C c t E O S o b d and blank).
    // For function 25 a number has three places; the fourth, rightmost, shows temperatureUnit.
    QString digits;
    // Spell the text as a message even when it holds only digits and blanks ("    " is the blank
    // message, entry 10, not the number 0).
    bool message = false;
    char temperatureUnit = 'C';  // 'C' or 'F', rightmost place of a function 25 number

    bool negative = false;  // minus sign
    UnitPrefix prefix = UnitPrefix::None;

    bool hold = false;
    bool autoRange = false;
    bool min = false;
    bool max = false;
    bool rel = false;
    bool bat = false;
    bool ac = false;     // set anyway for the AC functions 1 and 5..7
    bool diode = false;  // set anyway for function 19
    bool beep = false;   // set anyway for function 20

    bool requiredUnitBits = true;  // add the unit bits the function's row requires
    // Raw bits ORed in last, for frames no field above describes.
    std::uint8_t extraFlags1 = 0;
    std::uint8_t extraFlags2 = 0;
    std::uint8_t extraFlags3 = 0;
};

// The frame fields for the display, checksum filled in. A failure, with the reason, when the text
// cannot be shown: more than four places, a misplaced or second '.', a character the meter has no
// pattern for, or a temperature unit other than C or F.
OutcomeOf<MeterFrame> encodeDisplay(const MeterDisplay &display);

// The nine bytes as sent, in order FRAME_MODE .. FRAME_FLAGS3 and the checksum of those eight
// (computed afresh; the frame's FRAME_CHECKSUM field is not used).
QByteArray frameBytes(const MeterFrame &frame);

// encodeDisplay then frameBytes; an empty array when the display cannot be encoded (encodeDisplay says why).
QByteArray encodeFrame(const MeterDisplay &display);

}  // namespace vantrel
