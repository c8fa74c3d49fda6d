#include "datalog/sample_schedule.h"

#include <algorithm>
#include <cmath>

#include "datalog/sample_text.h"
#include "platform/clock.h"

namespace vantrel {

namespace {

constexpr int kHalfDaySeconds = kDaySeconds / 2;
constexpr double kLateFraction = 0.3;  // a tick later than this into its second pulls the next one earlier
constexpr int kLateFractionDelayMs = 200;
constexpr int kMaxLatenessDelayMs = 500;
constexpr int kRestartLatenessSeconds = 4;

// a - b within (-12 h, +12 h]: a pause of exactly half a day counts as late.
int lateness(int a, int b)
{
    const int d = wrapToDay(static_cast<long long>(a) - b);
    return d > kHalfDaySeconds ? d - kDaySeconds : d;
}

bool offSchedule(int late)
{
    return late >= kRestartLatenessSeconds || late <= -kRestartLatenessSeconds;
}

// The schedule moves in whole seconds; a period that is not one (only from a damaged setting) is rounded.
int periodSeconds(double periodMs)
{
    if (!std::isfinite(periodMs))
        return 1;
    return int(std::clamp(std::llround(periodMs / 1000.0), 1LL, static_cast<long long>(kDaySeconds)));
}

}  // namespace

std::optional<int> offeredPeriodSeconds(double periodMs)
{
    for (const SampleRate &rate : kSampleRates) {
        if (rate.periodMs == periodMs)
            return rate.periodMs / 1000;
    }
    return std::nullopt;
}

int SampleSchedule::start()
{
    state_.INTERVAL_ADJUST = true;
    state_.RESTART_SCHEDULE = true;
    return kWaitingIntervalMs;
}

TickOutcome SampleSchedule::tick(bool &newReading, bool bufferFull)
{
    // One read of the clock, so the whole second and its fraction belong to the same instant.
    const LocalTime local = clock_.localTime();
    double now = local.seconds;
    if (!std::isfinite(now))
        now = 0;
    const double whole = std::floor(now);
    const double frac = now - whole;
    state_.SAMPLE_TIME = wrapToDay(static_cast<long long>(whole));
    state_.SAMPLE_TIME_TEXT = clockText(state_.SAMPLE_TIME);

    TickOutcome out;
    if (!newReading || bufferFull)
        return out;

    if (state_.RESTART_SCHEDULE) {
        // A Start within a few seconds of the last sample can land in that sample's second (or, after
        // early samples, before it): the reading waits, the timer polling on, until the clock has
        // passed that stamp, so the new run never repeats it and its stamps stay the clock's. A clock
        // 4 s or more behind it was set back, and the run follows the clock at once.
        if (state_.lastStamp) {
            const int behind = lateness(*state_.lastStamp, state_.SAMPLE_TIME);
            if (behind >= 0 && behind < kRestartLatenessSeconds)
                return out;
        }
        state_.RESTART_SCHEDULE = false;
        state_.NEXT_SAMPLE_TIME = state_.SAMPLE_TIME;
        state_.NEXT_SAMPLE_TIME_TEXT = state_.SAMPLE_TIME_TEXT;
        state_.nextSampleDate = local.date;
        state_.nextSampleUtcOffset = local.utcOffset;
    }
    newReading = false;

    int delayMs = 0;
    if (frac > kLateFraction) {
        delayMs = kLateFractionDelayMs;
        state_.INTERVAL_ADJUST = true;
    }

    if (state_.SAMPLE_TIME != state_.NEXT_SAMPLE_TIME) {
        const int late = lateness(state_.SAMPLE_TIME, state_.NEXT_SAMPLE_TIME);
        if (!offSchedule(late)) {
            if (late > 0) {
                delayMs = std::min(late * 1000, kMaxLatenessDelayMs);
                state_.INTERVAL_ADJUST = true;
            }
            state_.SAMPLE_TIME = state_.NEXT_SAMPLE_TIME;
            state_.SAMPLE_TIME_TEXT = state_.NEXT_SAMPLE_TIME_TEXT;
        } else {
            state_.NEXT_SAMPLE_TIME = state_.SAMPLE_TIME;
            state_.nextSampleDate = local.date;
            state_.nextSampleUtcOffset = local.utcOffset;
        }
    }
    out.stamp.date = state_.nextSampleDate;
    out.stamp.utcOffset = state_.nextSampleUtcOffset;

    const long long next = static_cast<long long>(state_.NEXT_SAMPLE_TIME) + periodSeconds(state_.SAMPLE_PERIOD_MS);
    state_.nextSampleDate = state_.nextSampleDate.addDays(next / kDaySeconds);
    state_.NEXT_SAMPLE_TIME = wrapToDay(next);
    state_.NEXT_SAMPLE_TIME_TEXT = clockText(state_.NEXT_SAMPLE_TIME);

    if (state_.INTERVAL_ADJUST) {
        out.setInterval = true;
        out.intervalMs = std::max(1, int(std::lround(state_.SAMPLE_PERIOD_MS - delayMs)));
        if (delayMs == 0)
            state_.INTERVAL_ADJUST = false;
    }

    state_.lastStamp = state_.SAMPLE_TIME;
    out.logSample = true;
    out.stamp.seconds = state_.SAMPLE_TIME;
    out.stamp.text = state_.SAMPLE_TIME_TEXT;
    return out;
}

}  // namespace vantrel
