/*
 * Splits the settings text at its commas and checks the four fields from left to right. The first
 * field that does not fit ends the parse with nothing, so a caller never sees half-filled
 * settings. Blanks are not trimmed: "4800, n,8,1" is refused for its two-character parity field.
 */
#include "meter/serial_settings.h"

#include <QList>
#include <algorithm>
#include <array>

namespace vantrel {

namespace {

constexpr QStringView kParities = u"neoms";  // none, even, odd, mark, space

struct StopBitsText {
    const char16_t *text;
    SerialSettings::StopBits bits;
};
constexpr std::array<StopBitsText, 3> kStopBits{{{u"1", SerialSettings::StopBits::One},
                                                 {u"1.5", SerialSettings::StopBits::OneAndHalf},
                                                 {u"2", SerialSettings::StopBits::Two}}};

// Digits only: no sign, no blank, no "0x", so "+4800" or "48 00" is refused rather than guessed at.
std::optional<int> wholeNumber(QStringView field)
{
    // Nine digits give at most 999999999, which fits an int, so the loop cannot overflow.
    if (field.isEmpty() || field.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

std::optional<SerialSettings> parseSerialSettings(QStringView text)
{
    const QList<QStringView> fields = text.split(u',');
    if (fields.size() != 4)
        return std::nullopt;

    SerialSettings s;
    const auto baud = wholeNumber(fields[0]);
    if (!baud || *baud <= 0)
        return std::nullopt;
    s.baud = *baud;

    // Empty fields survive the split, as in "4800,,8,1", and front() needs a character.
    if (fields[1].size() != 1)
        return std::nullopt;
    // "N" is accepted and stored as 'n'.
    const QChar parity = fields[1].front().toLower();
    if (!kParities.contains(parity))
        return std::nullopt;
    s.parity = char(parity.unicode());

    const auto bits = wholeNumber(fields[2]);
    if (!bits || *bits < 5 || *bits > 8)
        return std::nullopt;
    s.dataBits = *bits;

    // Matched as text, not as a number: "1.5" is found, "2.0" is refused.
    const auto stop = std::find_if(kStopBits.begin(), kStopBits.end(),
                                   [&](const StopBitsText &e) { return fields[3] == QStringView(e.text); });
    if (stop == kStopBits.end())
        return std::nullopt;
    s.stopBits = stop->bits;
    return s;
}

}  // namespace vantrel
