#include "datalog/sample_schedule.h"

#include <algorithm>
#include <cmath>

#include "datalog/clock.h"
#include "datalog/sample_text.h"

namespace {

constexpr int kHalfDaySeconds = kDaySeconds / 2;
constexpr double kLateFraction = 0.3;  // a tick later than this into its second pulls the next one earlier
constexpr int kLateFractionDelayMs = 200;
constexpr int kMaxLatenessDelayMs = 500;
constexpr int kRestartLatenessSeconds = 4;

// SAMPLE_TIME - NEXT_SAMPLE_TIME within [-12 h, +12 h).
int lateness(int sampleTime, int nextTime)
{
    return wrapToDay(sampleTime - nextTime + kHalfDaySeconds) - kHalfDaySeconds;
}

// The schedule moves in whole seconds; a period that is not one (only from a damaged setting) is rounded.
int periodSeconds(double periodMs)
{
    if (!std::isfinite(periodMs))
        return 1;
    return int(std::clamp(std::llround(periodMs / 1000.0), 1LL, static_cast<long long>(kDaySeconds)));
}

} // namespace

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

TickOutcome SampleSchedule::tick(bool &NEW_READING, bool BUFFER_FULL)
{
    // One read of the clock, so the whole second and its fraction belong to the same instant.
    double now = clock_.secondsSinceMidnight();
    if (!std::isfinite(now))
        now = 0;
    const double whole = std::floor(now);
    const double frac = now - whole;
    state_.SAMPLE_TIME = wrapToDay(static_cast<long long>(whole));
    state_.SAMPLE_TIME_TEXT = clockText(state_.SAMPLE_TIME);

    if (state_.RESTART_SCHEDULE) {
        state_.RESTART_SCHEDULE = false;
        state_.NEXT_SAMPLE_TIME = state_.SAMPLE_TIME;
        state_.NEXT_SAMPLE_TIME_TEXT = state_.SAMPLE_TIME_TEXT;
    }

    TickOutcome out;
    if (!NEW_READING || BUFFER_FULL)
        return out;
    NEW_READING = false;

    int delayMs = 0;
    if (frac > kLateFraction) {
        delayMs = kLateFractionDelayMs;
        state_.INTERVAL_ADJUST = true;
    }

    if (state_.SAMPLE_TIME != state_.NEXT_SAMPLE_TIME) {
        const int late = lateness(state_.SAMPLE_TIME, state_.NEXT_SAMPLE_TIME);
        if (late < kRestartLatenessSeconds) {
            if (late > 0) {
                delayMs = std::min(late * 1000, kMaxLatenessDelayMs);
                state_.INTERVAL_ADJUST = true;
            }
            state_.SAMPLE_TIME = state_.NEXT_SAMPLE_TIME;
            state_.SAMPLE_TIME_TEXT = state_.NEXT_SAMPLE_TIME_TEXT;
        } else {
            state_.NEXT_SAMPLE_TIME = state_.SAMPLE_TIME;
        }
    }

    state_.NEXT_SAMPLE_TIME = wrapToDay(static_cast<long long>(state_.NEXT_SAMPLE_TIME) +
                                      periodSeconds(state_.SAMPLE_PERIOD_MS));
    state_.NEXT_SAMPLE_TIME_TEXT = clockText(state_.NEXT_SAMPLE_TIME);

    if (state_.INTERVAL_ADJUST) {
        out.setInterval = true;
        out.intervalMs = std::max(1, int(std::lround(state_.SAMPLE_PERIOD_MS - delayMs)));
        if (delayMs == 0)
            state_.INTERVAL_ADJUST = false;
    }

    out.logSample = true;
    out.stamp = state_.SAMPLE_TIME;
    out.stampText = state_.SAMPLE_TIME_TEXT;
    return out;
}
