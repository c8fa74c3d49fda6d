// The sampling schedule driven by a clock the test sets: which ticks log, with which stamp,
// and how the timer interval is corrected.
#include <QTest>
#include <cmath>

#include "buffer_fixture.h"
#include "datalog/sample_record.h"
#include "datalog/sample_schedule.h"
#include "datalog/sample_text.h"
#include "meter/reading.h"

using namespace vantrel;

using Times = QList<double>;
using Flags = QList<bool>;
using Ints = QList<int>;

// Drives a SampleSchedule with a FakeClock and checks, tick by tick, what is logged and how the
// timer changes. The schedule works on the SamplingState and clock handed to it, so a test calls
// start, then sets the clock before each tick and reads the outcome and the state afterwards. The
// rows expect a sample up to 3 whole seconds off its scheduled second to keep that second as its
// stamp, and one further off to restart the schedule from the clock. The constant is -1 because
// stamps and intervals are not negative.
constexpr int kNone = -1;

// Each test slot builds its own clock, state and schedule, so no stamp carries over from one row
// to the next.
class SampleScheduleTest : public QObject {
    Q_OBJECT
private slots:
    // Each row starts acquisition, then ticks at the given clock times, with or without a new reading.
    // stamps: the logged stamp, or kNone; intervals: the new timer interval, or kNone when unchanged.
    void ticks_data()
    {
        QTest::addColumn<double>("periodMs");
        QTest::addColumn<Times>("times");
        QTest::addColumn<Flags>("readings");
        QTest::addColumn<Ints>("stamps");
        QTest::addColumn<Ints>("intervals");
        // 36000 s is 10:00:00, far enough from midnight that the rows built on it do not wrap.
        const double t0 = 10 * 3600;
        // The first sample comes 0.6 s into its second, so the interval is cut to 800 ms to move
        // the next one earlier. That one comes at 0.2 s, and the interval returns to the full 1000
        // ms.
        QTest::newRow("polls at 200 ms until the first reading, then the period")
            << 1000.0 << Times{t0 + 0.2, t0 + 0.4, t0 + 0.6, t0 + 1.2, t0 + 2.2}
            << Flags{false, false, true, true, true} << Ints{kNone, kNone, int(t0), int(t0) + 1, int(t0) + 2}
            << Ints{kNone, kNone, 800, 1000, kNone};
        // Ticks without a reading leave the scheduled second at t0 + 1. The reading at t0 + 6 is
        // then 5 s late, so it is stamped with its own second.
        QTest::newRow("no reading: nothing logged, schedule waits; 5 s late restarts it")
            << 1000.0 << Times{t0 + 0.1, t0 + 1.1, t0 + 2.1, t0 + 6.1, t0 + 7.1}
            << Flags{true, false, false, true, true} << Ints{int(t0), kNone, kNone, int(t0) + 6, int(t0) + 7}
            << Ints{1000, kNone, kNone, kNone, kNone};
        // The clock shows t0 + 4 against a scheduled t0 + 1, which is the largest delay that still
        // keeps the schedule.
        QTest::newRow("3 s late: scheduled stamp, next tick 500 ms sooner")
            << 1000.0 << Times{t0 + 0.1, t0 + 4.1} << Flags{true, true} << Ints{int(t0), int(t0) + 1}
            << Ints{1000, 500};
        QTest::newRow("4 s late: the schedule restarts from the sample")
            << 1000.0 << Times{t0 + 0.1, t0 + 5.1, t0 + 6.1} << Flags{true, true, true}
            << Ints{int(t0), int(t0) + 5, int(t0) + 6} << Ints{1000, kNone, kNone};
        // At t0 + 0.9 the clock's second is still t0, but the scheduled t0 + 1 is used, so no
        // stamp occurs twice.
        QTest::newRow("early sample takes its scheduled second; late in its second pulls 200 ms")
            << 1000.0 << Times{t0 + 0.1, t0 + 0.9} << Flags{true, true} << Ints{int(t0), int(t0) + 1}
            << Ints{1000, 800};
        QTest::newRow("60 s period crosses midnight")
            << 60000.0 << Times{86370.1, 30.1, 90.1} << Flags{true, true, true} << Ints{86370, 30, 90}
            << Ints{60000, kNone, kNone};
        QTest::newRow("1 s period crosses midnight to second 0")
            << 1000.0 << Times{86398.1, 86399.1, 0.1, 1.1} << Flags{true, true, true, true} << Ints{86398, 86399, 0, 1}
            << Ints{1000, kNone, kNone, kNone};
        // The scheduled second is 82801 and the clock shows 25200. Taken around midnight that is
        // 25200 + 86400 - 82801 = 28799 s late, while a plain subtraction would give 57601 s
        // early.
        QTest::newRow("a pause from 23:00 to 07:00 is late, not early")
            << 1000.0 << Times{23 * 3600 + 0.1, 7 * 3600 + 0.1, 7 * 3600 + 1.1} << Flags{true, true, true}
            << Ints{23 * 3600, 7 * 3600, 7 * 3600 + 1} << Ints{1000, kNone, kNone};
        QTest::newRow("a sample 2 s late across midnight is stamped on schedule")
            << 1000.0 << Times{86399.1, 2.1} << Flags{true, true} << Ints{86399, 0} << Ints{1000, 500};
        // The clock's second is t0 - 2 and the scheduled one t0 + 1, exactly 3 s apart. The tick
        // falls 0.1 s into its second, so the interval stays.
        QTest::newRow("3 s early keeps the scheduled second")
            << 1000.0 << Times{t0 + 0.1, t0 - 1.9} << Flags{true, true} << Ints{int(t0), int(t0) + 1}
            << Ints{1000, kNone};
        // One second further back than the row above: t0 - 3 is 4 s before the scheduled t0 + 1,
        // so the stamp comes from the clock.
        QTest::newRow("4 s early: the schedule restarts from the clock")
            << 1000.0 << Times{t0 + 0.1, t0 - 2.9, t0 - 1.9} << Flags{true, true, true}
            << Ints{int(t0), int(t0) - 3, int(t0) - 2} << Ints{1000, kNone, kNone};
        QTest::newRow("clock set back by 1 h: the stamps follow it")
            << 1000.0 << Times{t0 + 0.1, t0 + 1.1, t0 - 3600 + 2.1, t0 - 3600 + 3.1} << Flags{true, true, true, true}
            << Ints{int(t0), int(t0) + 1, int(t0) - 3600 + 2, int(t0) - 3600 + 3} << Ints{1000, kNone, kNone, kNone};
        // 86370 + 60 wraps to 30. The clock's second is 29, only 1 s early, so 30 is kept; the
        // fraction 0.95 takes 200 ms off the interval until the next tick.
        QTest::newRow("60 s period: just early after midnight stays on schedule")
            << 60000.0 << Times{86370.1, 29.95, 90.1} << Flags{true, true, true} << Ints{86370, 30, 90}
            << Ints{60000, 59800, 60000};
        QTest::newRow("60 s period: 6 s early after midnight restarts")
            << 60000.0 << Times{86370.1, 24.1, 84.1} << Flags{true, true, true} << Ints{86370, 24, 84}
            << Ints{60000, kNone, kNone};
        // The scheduled second is 90 and the clock shows 82890. The plain difference of 82800 s
        // wraps to 3600 s early, which is beyond the limit.
        QTest::newRow("60 s period: clock set back 1 h across midnight")
            << 60000.0 << Times{86370.1, 30.1, 86400 - 3600 + 90.1, 86400 - 3600 + 150.1}
            << Flags{true, true, true, true} << Ints{86370, 30, 86400 - 3600 + 90, 86400 - 3600 + 150}
            << Ints{60000, kNone, kNone, kNone};
        // 43200 s is the same distance in both directions around the day, so this row fixes the
        // edge of the wrap.
        QTest::newRow("exactly 12 h off is late: restart")
            << 1000.0 << Times{t0 + 0.1, t0 + 1 + 43200 + 0.1} << Flags{true, true}
            << Ints{int(t0), int(t0) + 1 + 43200} << Ints{1000, kNone};
    }
    void ticks()
    {
        QFETCH(double, periodMs);
        QFETCH(Times, times);
        QFETCH(Flags, readings);
        QFETCH(Ints, stamps);
        QFETCH(Ints, intervals);
        FakeClock clock;
        SamplingState state;
        state.SAMPLE_PERIOD_MS = periodMs;
        SampleSchedule schedule(state, clock);
        // start returns the polling interval, not the sample period, as no reading has come yet.
        QCOMPARE(schedule.start(), kWaitingIntervalMs);
        for (int i = 0; i < times.size(); ++i) {
            clock.set(times[i]);
            bool newReading = readings[i];
            const TickOutcome out = schedule.tick(newReading, false);
            // tick takes the flag by reference and clears it when it uses the reading. Ticks
            // without a reading must not set it, so it is false after each tick here; the message
            // gives the index of the failing tick.
            QVERIFY2(!newReading, qPrintable(QString::number(i)));
            QCOMPARE(out.logSample ? out.stamp.seconds : kNone, stamps[i]);
            // setInterval is expected only when the interval differs from the one in force, so a
            // row lists kNone where it stays the same.
            QCOMPARE(out.setInterval ? out.intervalMs : kNone, intervals[i]);
            if (out.logSample)
                QCOMPARE(out.stamp.text, clockText(out.stamp.seconds));
        }
    }

    void fullBufferLogsNothingAndKeepsTheReading()
    {
        FakeClock clock;
        clock.set(100.5);
        SamplingState state;
        SampleSchedule schedule(state, clock);
        schedule.start();
        bool newReading = true;
        const TickOutcome out = schedule.tick(newReading, true);
        QVERIFY(!out.logSample);
        QVERIFY(!out.setInterval);
        QVERIFY(newReading);
        // The restart is still pending after the refused tick, so no schedule has begun from a
        // sample that was not stored.
        QVERIFY(state.RESTART_SCHEDULE);
    }

    // The date of a stamp is the schedule's: a second before midnight keeps its day even when the
    // sample is taken after midnight, and a second after midnight has the next day even when taken early.
    void stampDateFollowsTheSchedule_data()
    {
        QTest::addColumn<Times>("times");
        QTest::addColumn<Ints>("days");  // the day after the first each tick's clock shows
        QTest::addColumn<Ints>("stampDays");
        // The second stamp is 23:59:59 of day 0. The clock shows second 2 of day 1, 3 s late,
        // which is still within the limit.
        QTest::newRow("late across midnight") << Times{86398.1, 2.1} << Ints{0, 1} << Ints{0, 0};
        // At 86399.9 the scheduled second is already 0 of the next day, so the stamp is dated a
        // day ahead of the clock.
        QTest::newRow("early across midnight") << Times{86399.1, 86399.9, 0.9} << Ints{0, 0, 1} << Ints{0, 1, 1};
        // 10 s after midnight is 11 s behind the scheduled 86399, so both second and date come
        // from the clock.
        QTest::newRow("restart after midnight takes the clock's day")
            << Times{86398.1, 10.1} << Ints{0, 1} << Ints{0, 1};
        QTest::newRow("clock set back over midnight")
            << Times{100.1, 101.1, 86400 - 3500 + 0.1} << Ints{1, 1, 0} << Ints{1, 1, 0};
    }
    void stampDateFollowsTheSchedule()
    {
        QFETCH(Times, times);
        QFETCH(Ints, days);
        QFETCH(Ints, stampDays);
        const QDate first(2026, 12, 18);
        FakeClock clock;
        SamplingState state;
        // The period is left at the default of SamplingState, and the expected stamps rely on that
        // being one second.
        SampleSchedule schedule(state, clock);
        schedule.start();
        for (int i = 0; i < times.size(); ++i) {
            clock.set(times[i]);
            clock.setDate(first.addDays(days[i]));
            bool newReading = true;
            const TickOutcome out = schedule.tick(newReading, false);
            QVERIFY(out.logSample);
            QCOMPARE(out.stamp.date, first.addDays(stampDays[i]));
        }
    }

    // A run stopped and started again: `first` ticks (each with a reading) in the first run, then
    // Start and `second` ticks, each with a reading that stays until a tick takes it.
    void stopAndStartAgain_data()
    {
        QTest::addColumn<Times>("first");
        QTest::addColumn<Times>("second");
        QTest::addColumn<Ints>("stamps");  // of the second run's ticks, kNone while the reading waits
        const double t0 = 10 * 3600;
        // The first run ended with stamp t0 + 1. Readings at 1.6 and 1.8 fall in that same second
        // and would repeat it, so they wait until the clock reaches t0 + 2.
        QTest::newRow("Start in the last sample's second waits for the next")
            << Times{t0 + 0.1, t0 + 1.1} << Times{t0 + 1.6, t0 + 1.8, t0 + 2.0, t0 + 3.0}
            << Ints{kNone, kNone, int(t0) + 2, int(t0) + 3};
        // After the sample at t0 + 1.0 the normal schedule applies again, so the tick at 1.2 is
        // stamped t0 + 2, 1 s early.
        QTest::newRow("first reading after the polling second gets its own second")
            << Times{t0 + 0.1} << Times{t0 + 0.8, t0 + 1.0, t0 + 1.2} << Ints{kNone, int(t0) + 1, int(t0) + 2};
        // The second tick of the first run was 3 s early and stamped t0 + 1. The new run waits
        // through t0 - 2, t0 and t0 + 1, since a sample there would put a stamp at or before the
        // last one.
        QTest::newRow("after early samples, waits until the clock passes the last stamp")
            << Times{t0 + 0.1, t0 - 1.9} << Times{t0 - 1.7, t0 + 0.5, t0 + 1.1, t0 + 2.1}
            << Ints{kNone, kNone, kNone, int(t0) + 2};
        QTest::newRow("clock set back by 1 h between runs: follows the clock")
            << Times{t0 + 0.1, t0 + 1.1} << Times{t0 - 3600 + 1.3, t0 - 3600 + 2.1}
            << Ints{int(t0) - 3600 + 1, int(t0) - 3600 + 2};
        // The last stamp is t0 + 1 and the clock's second is t0 - 3. At 3 s behind the run would
        // wait, at 4 s it logs at once.
        QTest::newRow("clock 4 s behind the last stamp was set back")
            << Times{t0 + 0.1, t0 + 1.1} << Times{t0 - 2.9} << Ints{int(t0) - 3};
        // Second 0 counts as after 86399, so the wait ends at midnight and does not last a whole
        // day.
        QTest::newRow("last sample at 23:59:59, Start after midnight")
            << Times{86398.1, 86399.1} << Times{86399.5, 0.1, 1.1} << Ints{kNone, 0, 1};
    }
    void stopAndStartAgain()
    {
        QFETCH(Times, first);
        QFETCH(Times, second);
        QFETCH(Ints, stamps);
        FakeClock clock;
        SamplingState state;
        SampleSchedule schedule(state, clock);
        schedule.start();
        for (const double t : first) {
            clock.set(t);
            bool newReading = true;
            QVERIFY(schedule.tick(newReading, false).logSample);
        }
        // Starting again on the same state has to keep the last stamp, because the waiting in the
        // rows above is measured from it.
        schedule.start();
        for (int i = 0; i < second.size(); ++i) {
            clock.set(second[i]);
            bool newReading = true;
            const TickOutcome out = schedule.tick(newReading, false);
            QCOMPARE(out.logSample ? out.stamp.seconds : kNone, stamps[i]);
            // A reading is used up exactly when it is logged; a waiting one stays set for a later
            // tick.
            QCOMPARE(newReading, !out.logSample);
        }
    }

    // Adding fractions of a day from 23:59:00 reaches 1.0 (hour 24) by rounding; whole seconds never do.
    void aMinuteToMidnightNeverStampsHour24()
    {
        FakeClock clock;
        SamplingState state;
        SampleSchedule schedule(state, clock);
        schedule.start();
        Reading reading;
        reading.FUNC_INDEX = FuncIndex::DcVolts;
        for (int i = 0; i <= 61; ++i) {
            // The ticks run from 23:59:00 over midnight to 00:00:01, and fmod turns 86400.05 into
            // 0.05. The extra 0.05 s keeps rounding from dropping a tick into the second before.
            clock.set(std::fmod(86340 + i + 0.05, 86400.0));
            bool newReading = true;
            const TickOutcome out = schedule.tick(newReading, false);
            QVERIFY(out.logSample);
            QCOMPARE(out.stamp.seconds, (86340 + i) % 86400);
            QVERIFY(makeSampleRecord(out.stamp.seconds, reading).bytes[0] <= 23);
            // The next time must already be wrapped when it is stored: after stamp 86399 it is 0,
            // not 86400.
            QVERIFY(state.NEXT_SAMPLE_TIME >= 0 && state.NEXT_SAMPLE_TIME < 86400);
        }
        // The last tick, i = 61, is stamped second 1, so the next sample is due at second 2.
        QCOMPARE(state.NEXT_SAMPLE_TIME_TEXT, QStringLiteral("12:00:02 AM"));
    }
};

// Runs the tests without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SampleScheduleTest)
#include "sample_schedule_test.moc"
