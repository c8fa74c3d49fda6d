/*
 * Parses a label format into literal text around a number pattern, then writes tick values with
 * it. parse() splits the format into prefix, pattern, SI flag and suffix; label() picks an
 * engineering group when the flag is set and leaves rounding and zero trimming to fixedText(). A
 * format without digit placeholders comes back unchanged for every value.
 */
#include "graph/axis_label_format.h"

#include <array>
#include <cmath>

namespace vantrel {

namespace {

struct SiGroup {
    int exponent;
    char letter;
};

// Engineering groups of three; micro is written "u" so every label stays plain ASCII.
constexpr std::array<SiGroup, 9> kSiGroups{{
    {-12, 'p'},
    {-9, 'n'},
    {-6, 'u'},
    {-3, 'm'},
    {0, '\0'},
    {3, 'k'},
    {6, 'M'},
    {9, 'G'},
    {12, 'T'},
}};

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u'.' || c == u',';
}

// Rounds to maxDecimals, then strips trailing zeros down to minDecimals and drops a point left
// bare: with 0 and 3, 1.5 goes from "1.500" to "1.5" and 2 from "2.000" to "2".
QString fixedText(double value, int minDecimals, int maxDecimals, bool leadingZero)
{
    QString text = QString::number(value, 'f', maxDecimals);
    if (maxDecimals > minDecimals && text.contains(u'.')) {
        int keep = int(text.size());
        const int point = int(text.indexOf(u'.'));
        while (keep > point + 1 + minDecimals && text.at(keep - 1) == u'0')
            --keep;
        if (keep == point + 1)
            --keep;
        text.truncate(keep);
    }
    // A tiny negative such as -0.0001 rounds to "-0.000" and trims to "-0".
    if (text == u"-0")
        text = QStringLiteral("0");
    if (!leadingZero && text.size() > 1) {
        if (text.startsWith(u"0."))
            text.remove(0, 1);
        else if (text.startsWith(u"-0."))
            text.remove(1, 1);
    }
    return text;
}

}  // namespace

AxisLabelFormat AxisLabelFormat::parse(const QString &format)
{
    AxisLabelFormat f;
    qsizetype start = 0;
    while (start < format.size() && !isPlaceholder(format.at(start)))
        ++start;
    qsizetype end = start;
    while (end < format.size() && isPlaceholder(format.at(end)))
        ++end;
    const QString pattern = format.mid(start, end - start);
    if (!pattern.contains(u'#') && !pattern.contains(u'0')) {
        f.prefix = format;
        return f;
    }
    f.hasNumber = true;
    f.prefix = format.left(start);
    const qsizetype point = pattern.indexOf(u'.');
    // Only a pattern that starts with the point drops the zero; one with no point gives -1 here
    // and keeps it.
    f.leadingZero = point != 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            // A '0' also makes the '#' places before it mandatory: ".#0" gives a minimum and a
            // maximum of 2.
            if (pattern.at(i) == u'0')
                f.minDecimals = ++f.maxDecimals;
            else if (pattern.at(i) == u'#')
                ++f.maxDecimals;
        }
    }
    // The k asks for SI letters only directly after the pattern; anywhere else it stays literal
    // text.
    if (end < format.size() && format.at(end) == u'k') {
        f.siPrefix = true;
        ++end;
    }
    f.suffix = format.mid(end);
    return f;
}

QString AxisLabelFormat::label(double value) const
{
    if (!hasNumber)
        return prefix;
    if (!std::isfinite(value))
        return prefix + QString::number(value) + suffix;
    if (!siPrefix)
        return prefix + fixedText(value, minDecimals, maxDecimals, leadingZero) + suffix;

    const double magnitude = std::abs(value);
    std::size_t group = 4;  // no prefix
    if (magnitude > 0) {
        // floor() goes to the lower group: 0.5 has log10 -0.3, which gives -3 and "500m"; 1500
        // gives 3 and "1.5k".
        const int exponent = int(std::floor(std::log10(magnitude) / 3.0)) * 3;
        while (group > 0 && kSiGroups[group].exponent > exponent)
            --group;
        while (group + 1 < kSiGroups.size() && kSiGroups[group + 1].exponent <= exponent)
            ++group;
        // 999.9996 rounds to 1000 at three decimals: that is 1k, not 1000.
        const double roundedScaled =
            std::round(magnitude / std::pow(10.0, kSiGroups[group].exponent) * std::pow(10.0, maxDecimals))
            / std::pow(10.0, maxDecimals);
        if (roundedScaled >= 1000.0 && group + 1 < kSiGroups.size())
            ++group;
    }
    const double scaled = value / std::pow(10.0, kSiGroups[group].exponent);
    QString text = fixedText(scaled, minDecimals, maxDecimals, leadingZero);
    // Values too small for the p group round to "0" and take no letter.
    if (kSiGroups[group].letter != '\0' && text != u"0")
        text += QChar::fromLatin1(kSiGroups[group].letter);
    return prefix + text + suffix;
}

}  // namespace vantrel
