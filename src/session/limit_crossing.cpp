#include "session/limit_crossing.h"

#include "meter/reading.h"

#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// The limit was typed in decimal and the value is made of counts and factors: equal in decimal must be
// equal here, so one count beyond is the least that alarms and "at the limit" never does.
bool above(double value, double limit)
{
    return value > limit + 1e-9 * std::fabs(limit) + 1e-15;
}
bool below(double value, double limit)
{
    return value < limit - 1e-9 * std::fabs(limit) - 1e-15;
}

std::optional<AlarmSide> beyond(const FunctionLimits &limits, double value)
{
    if (limits.high && above(value, limits.high->value))
        return AlarmSide::High;
    if (limits.low && below(value, limits.low->value))
        return AlarmSide::Low;
    return std::nullopt;
}

// Whether the alarm on `side` is over: back past its limit by the hysteresis, or gone beyond the other.
bool alarmOver(const FunctionLimits &limits, AlarmSide side, double value)
{
    const double h = limits.hysteresis.value;
    if (side == AlarmSide::High)
        return !limits.high || !above(value, limits.high->value - h) || (limits.low && below(value, limits.low->value));
    return !limits.low || !below(value, limits.low->value + h) || (limits.high && above(value, limits.high->value));
}

}  // namespace

LimitInput limitInput(const Reading &reading)
{
    LimitInput input{reading.FUNC_INDEX, std::nullopt, reading.BASE_UNIT};
    if (!isMeasuredFunction(reading.FUNC_INDEX))
        return input;
    if (!reading.MSG_FLAG)
        input.value = reading.value();
    else if (reading.MSG_TEXT == QLatin1StringView(" OF "))
        input.value =
            reading.POSITIVE ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    return input;
}

LimitCrossing crossLimits(const LimitState &state, const AlarmLimits &limits, const LimitInput &input)
{
    LimitCrossing result;
    result.next = state;
    if (state.side
        && (input.function != state.function || input.unit != state.unit || !limits.of(state.function).any())) {
        result.ended = true;
        result.next = {};
    }
    if (!input.value)
        return result;
    const FunctionLimits &own = limits.of(input.function);
    const double value = *input.value;
    if (result.next.side) {
        if (!alarmOver(own, *result.next.side, value))
            return result;
        result.ended = true;
        result.next = {};
    }
    if (const std::optional<AlarmSide> side = beyond(own, value)) {
        result.started = side;
        result.next = {side, input.function, input.unit};
    }
    return result;
}

QString alarmSideText(AlarmSide side)
{
    return side == AlarmSide::High ? QStringLiteral("above the high limit") : QStringLiteral("below the low limit");
}

}  // namespace vantrel
