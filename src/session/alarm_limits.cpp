/*
 * Turns typed limit texts into numbers and looks up the limits of a function. makeFunctionLimits
 * passes each of its three texts through parseLimitValue, which splits off a prefix letter and
 * scales the number, and only then compares the results with each other. A refusal travels back as
 * a failure with its message, and the first one found ends the work.
 */
#include "session/alarm_limits.h"

#include "meter/unit_prefixes.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace vantrel {

namespace {

// The read-outs write 1e-12 as "P"; the display has no such prefix, so it is not in its table.
constexpr double kReadoutPicoFactor = 1e-12;

std::optional<double> prefixFactor(QChar letter)
{
    if (letter == u'k')
        return 1e3;
    if (letter == u'P')
        return kReadoutPicoFactor;
    // Table entries whose letter is 0 are skipped, so they cannot match a typed character.
    for (const UnitPrefix &prefix : kUnitPrefixes)
        if (prefix.letter != 0 && QChar(prefix.letter) == letter)
            return prefix.factor;
    return std::nullopt;
}

QString notANumber(const QString &text)
{
    return QStringLiteral("\"%1\" is not a number. Type a value such as 10.5, 250m or 4.7K.").arg(text);
}

}  // namespace

const FunctionLimits &AlarmLimits::of(FuncIndex f) const
{
    // The result is a reference, so the empty limits are static and outlive the call.
    static const FunctionLimits none;
    return isMeasuredFunction(f) ? functions[indexOf(f)] : none;
}

OutcomeOf<std::optional<LimitValue>> parseLimitValue(const QString &text)
{
    using Result = OutcomeOf<std::optional<LimitValue>>;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Result::success(std::nullopt);
    // Digits with at most one point and an exponent, the C locale's way, whatever the desktop's is.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)(.?)$"));
    // The second group takes any one character, so "5x" and "5e" match here and are refused by
    // prefixFactor instead. "250 m" fails already, as a blank and a letter are two characters.
    const QRegularExpressionMatch m = number.match(trimmed);
    if (!m.hasMatch())
        return Result::failure(notANumber(trimmed));
    double factor = 1.0;
    if (const QString letter = m.captured(2); !letter.isEmpty()) {
        const std::optional<double> f = prefixFactor(letter.front());
        if (!f)
            return Result::failure(notANumber(trimmed));
        factor = *f;
    }
    bool ok = false;
    // "2k" gives 2 * 1e3 = 2000. The product can overflow where the number alone does not, as with
    // "1e308k". An infinite limit must not get through: limitInput gives an overload as an
    // infinity, which could never be beyond it.
    const double value = QLocale::c().toDouble(m.captured(1), &ok) * factor;
    if (!ok || !std::isfinite(value))
        return Result::failure(notANumber(trimmed));
    return Result::success(LimitValue{value, trimmed});
}

OutcomeOf<FunctionLimits> makeFunctionLimits(const QString &high, const QString &low, const QString &hysteresis)
{
    using Result = OutcomeOf<FunctionLimits>;
    const auto highValue = parseLimitValue(high);
    if (!highValue.ok)
        return Result::failure(highValue.message);
    const auto lowValue = parseLimitValue(low);
    if (!lowValue.ok)
        return Result::failure(lowValue.message);
    const auto hysteresisValue = parseLimitValue(hysteresis);
    if (!hysteresisValue.ok)
        return Result::failure(hysteresisValue.message);

    // stopRun and command keep their defaults here; limitsFromForm fills them in afterwards.
    FunctionLimits limits;
    limits.high = highValue.value;
    limits.low = lowValue.value;
    if (hysteresisValue.value)
        limits.hysteresis = *hysteresisValue.value;
    // Equal limits pass, but their span is 0, so the checks below then let only a hysteresis of 0
    // through.
    if (limits.high && limits.low && limits.low->value > limits.high->value)
        return Result::failure(QStringLiteral("The low limit is above the high limit."));
    if (limits.hysteresis.value < 0)
        return Result::failure(QStringLiteral("The hysteresis cannot be negative."));
    // A larger one would put the end of a high alarm below the low limit, and the reverse.
    if (limits.high && limits.low && limits.hysteresis.value > limits.high->value - limits.low->value)
        return Result::failure(QStringLiteral("The hysteresis is larger than the span between the limits."));
    return Result::success(limits);
}

}  // namespace vantrel
