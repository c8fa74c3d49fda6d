#pragma once
// The meter's 9-byte frame as the program keeps it: the last accepted frame, one byte per field,
// and the ninth byte of the last candidate examined.
#include <cstdint>

namespace vantrel {

struct MeterFrame {
    std::uint8_t FRAME_MODE = 255;  // function code 0..25
    std::uint8_t FRAME_FLAGS1 = 0;  // m V A F M K ohm Hz
    std::uint8_t FRAME_FLAGS2 = 0;  // MIN REL hFE % s dBm n u
    std::uint8_t FRAME_DIGIT1 = 0;  // rightmost digit; bit 3 is the decimal point to its left
    std::uint8_t FRAME_DIGIT2 = 0;
    std::uint8_t FRAME_DIGIT3 = 0;
    std::uint8_t FRAME_DIGIT4 = 0;  // leftmost digit; bit 3 is MAX
    std::uint8_t FRAME_FLAGS3 = 0;  // AUTO, always-set, AC, minus, HOLD, BAT, diode, beep
    std::uint16_t FRAME_CHECKSUM = 0;

    // Start, the watchdog's No, a full buffer and Clear memory zero the flags and the checksum; the mode and
    // the digits stay (the next accepted frame overwrites them all).
    void resetFlags()
    {
        FRAME_FLAGS1 = FRAME_FLAGS2 = FRAME_FLAGS3 = 0;
        FRAME_CHECKSUM = 0;
    }
};

inline constexpr int kFrameLength = 9;

// The annunciator bits of FRAME_FLAGS2 and FRAME_FLAGS3 that the decoder, the check, the LCD and the
// encoder all read or write.
inline constexpr std::uint8_t kFlags2Min = 0x01;
inline constexpr std::uint8_t kFlags2Rel = 0x02;
inline constexpr std::uint8_t kFlags3Auto = 0x01;
inline constexpr std::uint8_t kFlags3AlwaysSet = 0x02;
inline constexpr std::uint8_t kFlags3Ac = 0x04;
inline constexpr std::uint8_t kFlags3Minus = 0x08;
inline constexpr std::uint8_t kFlags3Hold = 0x10;
inline constexpr std::uint8_t kFlags3Bat = 0x20;
inline constexpr std::uint8_t kFlags3Diode = 0x40;
inline constexpr std::uint8_t kFlags3Beep = 0x80;

}  // namespace vantrel
