#pragma once
// When a logged sample starts or ends an alarm: the crossing rule with its hysteresis, as a function of
// the alarm in force, the limits and the sample; and an alarm as the alarm list keeps it.
#include "datalog/sample_tick.h"
#include "session/alarm_limits.h"

#include <optional>

namespace vantrel {

struct Reading;

enum class AlarmSide : std::uint8_t { High, Low };

// What a logged sample is to the limits: its function, its value in base units and the unit (BASE_UNIT:
// temperature has two). An overload (" OF ") is beyond every limit on the side of its sign (an
// infinity); any other message has no value.
struct LimitInput {
    FuncIndex function = FuncIndex::None;
    std::optional<double> value;
    QString unit;
};
LimitInput limitInput(const Reading &reading);

// The alarm in force, if any, and the function and unit it is about.
struct LimitState {
    std::optional<AlarmSide> side;
    FuncIndex function = FuncIndex::None;
    QString unit;
    friend bool operator==(const LimitState &, const LimitState &) = default;
};

struct LimitCrossing {
    bool ended = false;                // the alarm in force ended with this sample
    std::optional<AlarmSide> started;  // an alarm began with it, after the end of the one before, if any
    LimitState next;
};

// A value beyond a limit alarms; one at the limit exactly does not. A high alarm ends once the value is
// back at or below the high limit less the hysteresis, a low one at or above the low limit plus it, so a
// value hovering within the hysteresis keeps the alarm on. A value beyond the other limit ends the alarm
// and starts one on that side. A change of function, or its limit taken away, ends the alarm; the new
// function's limits then judge the same sample. So does a change of unit within the function (°C to °F at
// the meter's button): the limits are in the unit the meter shows, and the values of an alarm are never
// compared across units. A message other than an overload changes nothing.
LimitCrossing crossLimits(const LimitState &state, const AlarmLimits &limits, const LimitInput &input);

// One alarm as the Alarms window lists it.
struct AlarmRecord {
    FuncIndex function = FuncIndex::None;
    AlarmSide side = AlarmSide::High;
    LimitValue limit;
    QString unit;                     // the base unit the limit is in, as the graph's axis names it
    LoggedSample start;               // the first sample beyond the limit
    std::optional<LoggedSample> end;  // the sample that ended it, or the last of a run that ended in it
    LoggedSample worst;               // the sample farthest beyond the limit
    double worstValue = 0;
    // Its function's limits stop the run: it ended the run at its first sample, which is also its end.
    bool stoppedRun = false;
};

// "above the high limit" / "below the low limit"
QString alarmSideText(AlarmSide side);

}  // namespace vantrel
