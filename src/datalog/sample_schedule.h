#pragma once
// The sampling timer's schedule: which tick logs a sample, with which stamp, and when the timer's
// interval must change. The timer itself (a Qt::PreciseTimer) is the window's; it applies TickOutcome.
//
// Times are whole seconds since midnight, always reduced modulo one day, so the schedule crosses
// midnight without ever reaching hour 24. Lateness is taken modulo one day within (-12 h, +12 h], so
// midnight is no jump. A sample 4 s or more off its schedule, late or early, restarts the schedule
// from the clock: a pause, or a clock that was set (a time server's correction, the autumn change),
// moves every later stamp with the clock instead of leaving them on the old time.
#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "datalog/sample_stamp.h"

namespace vantrel {

class Clock;

// The rate menu's choices in menu order; the menu table takes their item names from here.
struct SampleRate {
    const char *item;  // menu item name
    int periodMs;
};
inline constexpr std::array<SampleRate, 6> kSampleRates{{
    {"SEC1", 1000},
    {"SEC2", 2000},
    {"SEC5", 5000},
    {"SEC10", 10000},
    {"SEC30", 30000},
    {"SEC60", 60000},
}};

// Seconds between samples at a period the rate menu offers; nothing for any other period.
std::optional<int> offeredPeriodSeconds(double periodMs);

inline constexpr int kWaitingIntervalMs = 200;  // the timer polls at this until the first reading

struct SamplingState {
    double SAMPLE_PERIOD_MS = 1000;
    int SAMPLE_TIME = 0;  // seconds of day of the sample being logged
    QString SAMPLE_TIME_TEXT;
    int NEXT_SAMPLE_TIME = 0;  // seconds of day of the next scheduled sample
    QString NEXT_SAMPLE_TIME_TEXT;
    bool INTERVAL_ADJUST = false;
    bool RESTART_SCHEDULE = false;
    // The date NEXT_SAMPLE_TIME falls on: the clock's at each restart, a day on at each midnight the
    // schedule passes. A sample stamped on schedule after midnight for a second before it keeps the
    // earlier day, and a clock set back restarts the schedule rather than reading as a midnight.
    QDate nextSampleDate;
    // The clock's UTC offset when NEXT_SAMPLE_TIME was last taken from it. Stamps on schedule keep it;
    // a clock change moves the clock an hour off the schedule, which then follows the clock, offset
    // and all, so the repeated hour of autumn carries the new offset from its first stamp on.
    std::optional<int> nextSampleUtcOffset;
    // The stamp of the last sample logged, kept across Stop and Start: a new run never repeats it.
    std::optional<int> lastStamp;
};

struct TickOutcome {
    bool logSample = false;  // run LOG_SAMPLE (then PLOT_SAMPLE unless STOPPED) with this stamp
    SampleStamp stamp;
    bool setInterval = false;  // stop the timer, set intervalMs, start it again
    int intervalMs = 0;
};

class SampleSchedule {
public:
    SampleSchedule(SamplingState &state, const Clock &clock) : state_(state), clock_(clock) {}

    // START_ACQUISITION's part: the timer interval to start with (200 ms) and both flags set.
    // The schedule restarts at the first tick that has a reading, so the run's first sample carries
    // its own second, not the second the timer first polled in, and never the last sample's stamp.
    int start();
    // One tick of SAMPLE_TIMER. Clears newReading (the run's NEW_READING) when it takes the reading; a reading that
    // must wait (a full buffer, a Start still in the last sample's second) is left for a later tick.
    TickOutcome tick(bool &newReading, bool bufferFull);

private:
    SamplingState &state_;
    const Clock &clock_;
};

}  // namespace vantrel
