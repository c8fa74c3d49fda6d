#include "graph/eng_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vantrel {

namespace {

// The exponent groups sit one lower than the usual engineering ones, so 0.1 to 999.99... carry no
// prefix and 0.05 reads "50.0m". "K" and "P" are upper case on purpose: that is how the read-outs spell them.
struct PrefixGroup {
    int lowestExponent;
    int highestExponent;
    double factor;
    const char *prefix;
};

constexpr std::array<PrefixGroup, 6> kPrefixGroups{{
    {6, 12, 1e-6, "M"},
    {3, 5, 1e-3, "K"},
    {-1, 2, 1.0, ""},
    {-4, -2, 1e3, "m"},
    {-7, -5, 1e6, "u"},
    {-10, -8, 1e9, "n"},
}};
constexpr PrefixGroup kOtherExponents{-13, -11, 1e12, "P"};

// The exponent of "0.000E+00": the mantissa is rounded to three decimals first, so 999.96 gives +03.
// Only a sign and two digits count as an exponent text of the table; anything else ("100", "INF") is none.
bool exponentText(double value, int &exponent)
{
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%.3E", value);
    if (length < 3 || length >= int(sizeof text))
        return false;
    const char *last = text + length - 3;
    if ((last[0] != '+' && last[0] != '-') || last[1] < '0' || last[1] > '9' || last[2] < '0' || last[2] > '9')
        return false;
    exponent = (last[1] - '0') * 10 + (last[2] - '0');
    if (last[0] == '-')
        exponent = -exponent;
    return true;
}

const PrefixGroup &groupFor(double value)
{
    int exponent = 0;
    if (!exponentText(value, exponent))
        return kOtherExponents;
    for (const PrefixGroup &group : kPrefixGroups) {
        if (exponent >= group.lowestExponent && exponent <= group.highestExponent)
            return group;
    }
    return kOtherExponents;
}

// "0.0####": rounded to five decimals, trailing zeros dropped down to one.
QString oneToFiveDecimals(double value)
{
    QString text = QString::number(value, 'f', 5);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text;
    qsizetype end = text.size();
    while (end > point + 2 && text.at(end - 1) == u'0')
        --end;
    text.truncate(end);
    return text;
}

}  // namespace

QString ENG_FORMAT(double value)
{
    const PrefixGroup &group = groupFor(value);
    return oneToFiveDecimals(value * group.factor) + QLatin1String(group.prefix);
}

QString engFormatAtStep(double value, int step)
{
    const PrefixGroup &group = groupFor(value);
    const int factorExponent = int(std::lround(std::log10(group.factor)));
    const int decimals = std::clamp(-(step + factorExponent), 0, 15);
    double scaled = value * group.factor;
    // A zero the meter showed with its minus sign is still zero.
    if (scaled == 0)
        scaled = 0;
    return QString::number(scaled, 'f', decimals) + QLatin1String(group.prefix);
}

}  // namespace vantrel
