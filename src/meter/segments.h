#pragma once
// Seven-segment patterns of the meter's digit bytes: digits, letters, and the display texts built
// from them. Bit 3 of a digit byte is a decimal point or MAX, never a segment, and is masked off.
#include "meter/meter_frame.h"
#include "meter/reading.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

namespace vantrel {

inline constexpr std::uint8_t kSegmentMask = 0xF7;
inline constexpr std::uint8_t kPointBit = 0x08;

struct SegmentGlyph {
    std::uint8_t pattern;  // masked segment byte
    char glyph;
};

// Get_Digit's table; a blank place counts as 0.
inline constexpr std::array<SegmentGlyph, 11> kDigitPatterns{{
    {0x00, ' '},
    {0xD7, '0'},
    {0x50, '1'},
    {0xB5, '2'},
    {0xF1, '3'},
    {0x72, '4'},
    {0xE3, '5'},
    {0xE7, '6'},
    {0x51, '7'},
    {0xF7, '8'},
    {0xF3, '9'},
}};

// Get_MESSAGE's table; every pattern not listed reads as a blank.
inline constexpr std::array<SegmentGlyph, 18> kLetterPatterns{{
    {0x06, 'I'},
    {0x20, '-'},
    {0x24, 'r'},
    {0x27, 'F'},
    {0x37, 'P'},
    {0x64, 'n'},
    {0x66, 'h'},
    {0x76, 'H'},
    {0x86, 'L'},
    {0x87, 'C'},
    {0xA4, 'c'},
    {0xA6, 't'},
    {0xA7, 'E'},
    {0xD7, 'O'},
    {0xE3, 'S'},
    {0xE4, 'o'},
    {0xE6, 'b'},
    {0xF4, 'd'},
}};

// 256-entry lookups built once from the glyph tables, so decoding a place is one index.
struct GlyphLookup {
    std::array<std::int8_t, 256> digit{};
    std::array<char, 256> letter{};

    constexpr GlyphLookup()
    {
        digit.fill(-1);
        letter.fill(' ');
        for (const SegmentGlyph &g : kDigitPatterns)
            digit[g.pattern] = g.glyph == ' ' ? 0 : static_cast<std::int8_t>(g.glyph - '0');
        for (const SegmentGlyph &g : kLetterPatterns)
            letter[g.pattern] = g.glyph;
    }
};
inline constexpr GlyphLookup kGlyphLookup;

// The digit 0..9 of a segment byte. A pattern that is no digit counts as 0 and sets msgFlag (the Reading's MSG_FLAG),
// which is never cleared here. Inline: every frame decodes four of them.
inline std::int16_t Get_Digit(std::uint8_t segments, bool &msgFlag)
{
    const std::int8_t d = kGlyphLookup.digit[segments & kSegmentMask];
    if (d < 0) {
        msgFlag = true;
        return 0;
    }
    return d;
}

// The letter of a segment byte, or a blank.
QChar Get_MESSAGE(std::uint8_t segments);

// The four-letter message of the frame's digits (leftmost first) when it is one of MSG_TABLE's
// entries 0..10; msgIndex (the Reading's MSG_INDEX) becomes that entry. Any other text gives "----" and 1, so the
// index stored with a sample always names the text that was shown.
QString PACK_MESSAGE(const MeterFrame &frame, std::int16_t &msgIndex);

// The number text of the Reading without sign ("123.4", "0.012", "40"); only meaningful while
// MSG_FLAG is False.
QString PACK_DIGIT(const Reading &reading);

}  // namespace vantrel
