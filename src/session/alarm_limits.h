#pragma once
// The limits of a measuring function: a high and a low one (either, both or neither) in the function's
// base unit and a hysteresis, typed as the program writes values ("10.5", "250m", "4.7K"), and what an
// alarm of the function does besides being told (stop the run, run a command).
#include "meter/func_index.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vantrel {

// A limit as a number and as the text it was given in, which is what the user is shown of it again.
struct LimitValue {
    double value = 0;
    QString text;

    friend bool operator==(const LimitValue &, const LimitValue &) = default;
};

struct FunctionLimits {
    std::optional<LimitValue> high;
    std::optional<LimitValue> low;
    LimitValue hysteresis{0, QStringLiteral("0")};
    bool stopRun = false;  // an alarm stops the run as Stop does, the samples kept
    QStringList command;   // a program and its arguments, run at each alarm's start; empty for none

    bool any() const { return high || low; }
    friend bool operator==(const FunctionLimits &, const FunctionLimits &) = default;
};

// One entry for each function that is logged, by FUNC_INDEX.
inline constexpr std::size_t kLimitFunctions = indexOf(kLastMeasuredFunction) + 1;

struct AlarmLimits {
    std::array<FunctionLimits, kLimitFunctions> functions{};

    // The limits of `f`; a function that is never logged has none.
    const FunctionLimits &of(FuncIndex f) const;
    friend bool operator==(const AlarmLimits &, const AlarmLimits &) = default;
};

// A number with at most one prefix letter after it, as the program writes values: the prefixes of the
// display (n, u, m, K, M; k too, as people type it) and the P of the plot's read-outs. Blanks at either
// end are dropped; an empty text is no limit (nothing in the value). Refused: anything else, with the
// message the user sees.
OutcomeOf<std::optional<LimitValue>> parseLimitValue(const QString &text);

// The limits from their three texts, checked together: a low limit above the high one, a negative
// hysteresis and a hysteresis larger than the span between the two limits are refused. An empty
// hysteresis is 0.
OutcomeOf<FunctionLimits> makeFunctionLimits(const QString &high, const QString &low, const QString &hysteresis);

}  // namespace vantrel
