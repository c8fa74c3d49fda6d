/*
 * Converts between the limits of a function and the text fields that show them. limitsForm and
 * limitsFromForm are a pair: the second calls the first to see whether the fields were edited, so
 * a change to how one lays out the command must be matched in the other.
 */
#include "session/limits_form.h"

#include <array>

namespace vantrel {

namespace {

// By FUNC_INDEX, for every function that is logged.
constexpr std::array<const char *, kLimitFunctions> kFunctionNames{
    "DC voltage",  "AC voltage", "DC current", "AC current", "Resistance", "Capacitance", "Frequency",   "Duty cycle",
    "Conductance", "Diode",      "Continuity", "hFE",        "Logic",      "dBm",         "Temperature",
};

}  // namespace

// The hysteresis is compared by value and text, so a typed "0" comes back as an empty field while
// "0.0" is shown again.
LimitsForm limitsForm(const FunctionLimits &limits)
{
    LimitsForm form;
    if (limits.high)
        form.high = limits.high->text;
    if (limits.low)
        form.low = limits.low->text;
    // An empty field is no hysteresis, so the one that was never typed shows as an empty field.
    if (limits.hysteresis != FunctionLimits{}.hysteresis)
        form.hysteresis = limits.hysteresis.text;
    form.stopRun = limits.stopRun;
    if (!limits.command.isEmpty()) {
        form.program = limits.command.front();
        form.arguments = limits.command.mid(1).join(QLatin1Char('\n'));
    }
    return form;
}

OutcomeOf<FunctionLimits> limitsFromForm(const LimitsForm &form, const FunctionLimits &before)
{
    using Result = OutcomeOf<FunctionLimits>;
    if (form == limitsForm(before))
        return Result::success(before);
    Result limits = makeFunctionLimits(form.high, form.low, form.hysteresis);
    if (!limits.ok)
        return limits;
    limits.value.stopRun = form.stopRun;

    QStringList arguments = form.arguments.split(QLatin1Char('\n'));
    // Splitting an empty text gives one empty string, which must go too, or an empty field would
    // count as an argument and need a program.
    while (!arguments.isEmpty() && arguments.back().isEmpty())
        arguments.removeLast();
    const QString program = form.program.trimmed();
    if (program.isEmpty()) {
        if (!arguments.isEmpty())
            return Result::failure(QStringLiteral("The arguments need a program to run them with."));
        return limits;
    }
    // The program stays first, where limitsForm looks for it.
    limits.value.command = QStringList{program} + arguments;
    return limits;
}

QString limitFunctionName(FuncIndex function)
{
    // The check must precede the lookup, as kFunctionNames covers only logged functions.
    return isMeasuredFunction(function) ? QString::fromLatin1(kFunctionNames[indexOf(function)]) : QString();
}

}  // namespace vantrel
