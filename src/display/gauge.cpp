/*
 * Decides what the analog dial does for a Reading without touching a widget. SET_ANALOG sets the
 * needle's target in counts and returns the action for the dial and its timer. gaugeTick then
 * moves the needle towards that target and converts it to dial numbers, with the range that
 * gaugeRange picks from kRangeRows. GaugeState carries position and target from one call to the
 * next.
 */
#include "display/gauge.h"

#include <array>

namespace vantrel {

namespace {

constexpr double kOverflowCounts = 4400;

bool hasNoGauge(FuncIndex f)
{
    return f == FuncIndex::Continuity || f == FuncIndex::Hfe || f == FuncIndex::Logic;
}

// How a row's condition reads the decimal point and prefix. Compared exactly, never through a
// float quotient (0.01 has no exact binary form).
enum class RangeCondition { Always, UnitPrefixNoPoint, UnitPrefixTwoDecimals, Otherwise };

// first and last are compared as enum values, both included, so reordering FuncIndex changes which
// functions a row covers.
struct RangeRow {
    FuncIndex first;
    FuncIndex last;
    RangeCondition condition;
    float fullScale;  // 0 for the Otherwise rows: 4000 / D
    float scaleEnd;   // 0 for the Otherwise rows: 4400 / D
};

// First matching row wins; a function without a row has no range (0).
using enum FuncIndex;
// The Otherwise rows must stay last, as they match any point and prefix. DcVolts with prefix
// factor 1 and divisor 1 takes 1000 and 1200; with divisor 10 it falls through to 4000 / 10 = 400
// and 4400 / 10 = 440.
constexpr std::array<RangeRow, 9> kRangeRows{{
    {DcVolts, DcVolts, RangeCondition::UnitPrefixNoPoint, 1000, 1200},
    {AcVolts, AcVolts, RangeCondition::UnitPrefixNoPoint, 750, 900},
    {DcAmps, AcAmps, RangeCondition::UnitPrefixTwoDecimals, 10, 12},
    {DutyCycle, DutyCycle, RangeCondition::Always, 100, 100},
    {Dbm, Dbm, RangeCondition::Always, 60, 70},
    {Temperature, Temperature, RangeCondition::UnitPrefixNoPoint, 999, 1400},
    {DcVolts, Frequency, RangeCondition::Otherwise, 0, 0},
    {Conductance, Diode, RangeCondition::Otherwise, 0, 0},
    {Temperature, Temperature, RangeCondition::Otherwise, 0, 0},
}};

bool conditionHolds(RangeCondition c, const Reading &r)
{
    switch (c) {
    case RangeCondition::UnitPrefixNoPoint:
        return r.PREFIX_FACTOR == 1.0 && r.DP_DIVISOR == 1;
    case RangeCondition::UnitPrefixTwoDecimals:
        return r.PREFIX_FACTOR == 1.0 && r.DP_DIVISOR == 100;
    case RangeCondition::Always:
    case RangeCondition::Otherwise:
        return true;
    }
    return false;
}

}  // namespace

GaugeAction SET_ANALOG(const Reading &r, const RunState &run, GaugeState &g)
{
    if (run.STOPPED)
        return GaugeAction::Unchanged;
    const auto hide = [&g] {
        g.GAUGE_VALUE = g.GAUGE_TARGET = 0;
        return GaugeAction::HideAndStop;
    };
    if (hasNoGauge(r.FUNC_INDEX))
        return hide();
    if (isMeasuredFunction(r.FUNC_INDEX) && !r.MSG_FLAG) {
        // Only the target changes here; GAUGE_VALUE stays, so the needle travels from where it
        // stands.
        g.GAUGE_TARGET = r.POSITIVE ? r.COUNT_VALUE : -r.COUNT_VALUE;
        return GaugeAction::ShowAndStart;
    }
    if (isMeasuredFunction(r.FUNC_INDEX) && r.MSG_TEXT == QLatin1StringView(" OF ")) {
        const double end = r.POSITIVE ? kOverflowCounts : -kOverflowCounts;
        // gaugeRange doubles the scale in relative mode, so the target doubles too and still meets
        // its end: with divisor 10, 8800 counts are 880 on a scale ending at 2 * 440.
        g.GAUGE_TARGET = r.REL_ON ? 2 * end : end;
        return GaugeAction::ShowAndStart;
    }
    if (isMeasuredFunction(r.FUNC_INDEX) && r.MSG_TEXT == QLatin1StringView("----")) {
        // Zeroing the position as well makes the needle jump to 0 instead of stepping there, while
        // the dial stays in view.
        g.GAUGE_VALUE = g.GAUGE_TARGET = 0;
        return GaugeAction::ShowAndStart;
    }
    return hide();
}

GaugeRange gaugeRange(const Reading &r)
{
    GaugeRange range;
    for (const RangeRow &row : kRangeRows) {
        if (r.FUNC_INDEX < row.first || r.FUNC_INDEX > row.last || !conditionHolds(row.condition, r))
            continue;
        if (row.condition == RangeCondition::Otherwise) {
            const float d = static_cast<float>(r.DP_DIVISOR);
            range = {4000.0f / d, 4400.0f / d};
        } else {
            range = {row.fullScale, row.scaleEnd};
        }
        break;
    }
    if (r.REL_ON) {
        range.fullScale *= 2.0f;
        range.scaleEnd *= 2.0f;
    }
    return range;
}

double stepNeedle(double value, double target)
{
    // A rest of one step or less lands exactly on the target, so the needle cannot swing past it:
    // 0 to 1200 goes 500, 1000, 1200.
    if (target < value)
        return value - target <= kNeedleStep ? target : value - kNeedleStep;
    return target - value <= kNeedleStep ? target : value + kNeedleStep;
}

GaugeNeedles gaugeTick(const Reading &r, GaugeState &g)
{
    const GaugeRange range = gaugeRange(r);
    g.GAUGE_VALUE = stepNeedle(g.GAUGE_VALUE, g.GAUGE_TARGET);
    GaugeNeedles n;
    n.pointerMax = range.fullScale;
    n.pointerMin = -range.fullScale;
    // Counts become dial numbers here: 2000 counts with divisor 100 put the needle at 20. The two
    // fill values are left at 0.
    n.pointer1 = g.GAUGE_VALUE / r.DP_DIVISOR;
    n.scaleMax = range.scaleEnd;
    n.scaleMin = -range.scaleEnd;
    return n;
}

}  // namespace vantrel
