/*
 * Follows a reading on its way to the dial. SET_ANALOG turns it into a needle target and decides
 * whether the gauge is shown, the needle then travels at most 500 counts per tick, and gaugeTick
 * returns the values to draw, with the ends that gaugeRange picks for the reading. GaugeState
 * carries the needle's position and target from call to call, so SET_ANALOG has to run before the
 * ticks that should head for its target. The state is kept in counts and the dial in displayed
 * units: 3999 counts at divisor 1000 become 3.999.
 */
#include "display/gauge.h"

#include <QTest>

using namespace vantrel;

namespace {

// The count is the number without its decimal point, and the divisor places the point: 400 counts
// at divisor 10 read 40.0. The sign is kept apart from the count, so a negative reading is made by
// clearing POSITIVE afterwards.
Reading reading(int funcIndex, double count, int divisor, double prefix = 1.0)
{
    Reading r;
    r.FUNC_INDEX = FuncIndex(funcIndex);
    r.COUNT_VALUE = count;
    r.DP_DIVISOR = static_cast<std::int16_t>(divisor);
    r.PREFIX_FACTOR = prefix;
    r.POSITIVE = true;
    return r;
}

// The count stays 0, so a target other than 0 can come only from the text. The blanks in texts
// such as " OF " are passed on as they are.
Reading message(int funcIndex, const char *text, bool positive = true, bool rel = false)
{
    Reading r = reading(funcIndex, 0, 1000);
    r.MSG_FLAG = true;
    r.MSG_TEXT = QString::fromLatin1(text);
    r.POSITIVE = positive;
    r.REL_ON = rel;
    return r;
}

// A default RunState is stopped, and SET_ANALOG then leaves the gauge alone, so tests that expect
// a decision need this one.
RunState running()
{
    RunState run;
    run.STOPPED = false;
    return run;
}

}  // namespace

class GaugeTest : public QObject {
    Q_OBJECT
private slots:
    // The usual full scale is 4000 counts over the divisor, and the scale ends 10 % beyond it:
    // divisor 10 gives 400 and 440. Fixed rows replace this for some functions, and the prefix can
    // decide between them: function 2 at divisor 100 is 10 with factor 1 but 40 with factor 1e-3.
    // Functions without a range give 0 for both, and REL doubles both numbers.
    void range_data()
    {
        QTest::addColumn<int>("funcIndex");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<double>("prefix");
        QTest::addColumn<bool>("rel");
        QTest::addColumn<float>("fullScale");
        QTest::addColumn<float>("scaleEnd");
        QTest::newRow("4 V range") << 0 << 1000 << 1.0 << false << 4.0f << 4.4f;
        QTest::newRow("1000 V range") << 0 << 1 << 1.0 << false << 1000.0f << 1200.0f;
        QTest::newRow("400 mV range") << 0 << 10 << 1e-3 << false << 400.0f << 440.0f;
        QTest::newRow("mV without point is no 1000 V range") << 0 << 1 << 1e-3 << false << 4000.0f << 4400.0f;
        QTest::newRow("750 V AC") << 1 << 1 << 1.0 << false << 750.0f << 900.0f;
        QTest::newRow("10 A") << 2 << 100 << 1.0 << false << 10.0f << 12.0f;
        QTest::newRow("10 A AC") << 3 << 100 << 1.0 << false << 10.0f << 12.0f;
        QTest::newRow("40 mA is no 10 A range") << 2 << 100 << 1e-3 << false << 40.0f << 44.0f;
        QTest::newRow("ohm") << 4 << 100 << 1e3 << false << 40.0f << 44.0f;
        QTest::newRow("capacitance") << 5 << 1 << 1e-9 << false << 4000.0f << 4400.0f;
        QTest::newRow("Hz") << 6 << 1000 << 1e6 << false << 4.0f << 4.4f;
        QTest::newRow("duty, whatever the point") << 7 << 10 << 1.0 << false << 100.0f << 100.0f;
        QTest::newRow("period") << 8 << 100 << 1e-3 << false << 40.0f << 44.0f;
        QTest::newRow("diode") << 9 << 1000 << 1.0 << false << 4.0f << 4.4f;
        QTest::newRow("dBm") << 13 << 10 << 1.0 << false << 60.0f << 70.0f;
        QTest::newRow("temperature, whole degrees") << 14 << 1 << 1.0 << false << 999.0f << 1400.0f;
        QTest::newRow("temperature, tenths") << 14 << 10 << 1.0 << false << 400.0f << 440.0f;
        QTest::newRow("continuity has no range") << 10 << 1 << 1.0 << false << 0.0f << 0.0f;
        QTest::newRow("function 24 has no range") << 15 << 1 << 1.0 << false << 0.0f << 0.0f;
        QTest::newRow("REL doubles") << 0 << 1000 << 1.0 << true << 8.0f << 8.8f;
        QTest::newRow("REL doubles fixed rows") << 7 << 10 << 1.0 << true << 200.0f << 200.0f;
    }
    void range()
    {
        QFETCH(int, funcIndex);
        QFETCH(int, divisor);
        QFETCH(double, prefix);
        QFETCH(bool, rel);
        QFETCH(float, fullScale);
        QFETCH(float, scaleEnd);
        Reading r = reading(funcIndex, 0, divisor, prefix);
        r.REL_ON = rel;
        const GaugeRange g = gaugeRange(r);
        QCOMPARE(g.fullScale, fullScale);
        QCOMPARE(g.scaleEnd, scaleEnd);
    }

    // Both needle fields start at 700, so each row shows what was touched. A shown number changes
    // only the target and leaves the travel to later ticks; a hidden gauge has both fields set to
    // 0.
    void setAnalog_data()
    {
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<int>("action");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("value");  // needle after the decision; 700 is where it was
        const int show = static_cast<int>(GaugeAction::ShowAndStart);
        const int hide = static_cast<int>(GaugeAction::HideAndStop);
        Reading negative = reading(0, 1500, 1000);
        negative.POSITIVE = false;
        QTest::newRow("number") << reading(0, 3999, 1000) << show << 3999.0 << 700.0;
        QTest::newRow("negative number") << negative << show << -1500.0 << 700.0;
        // Overflow aims at 4400 counts, 10 % past the usual 4000 and so the end of an ordinary
        // scale. REL doubles that and a cleared POSITIVE turns it round, which gives the -8800 of
        // the next row.
        QTest::newRow("overflow") << message(0, " OF ") << show << 4400.0 << 700.0;
        QTest::newRow("negative overflow in REL") << message(0, " OF ", false, true) << show << -8800.0 << 700.0;
        QTest::newRow("temperature overflow") << message(14, " OF ") << show << 4400.0 << 700.0;
        // Unlike a number, dashes move the needle to 0 at once instead of letting it travel there,
        // yet the gauge stays shown.
        QTest::newRow("dashes put the needle at 0") << message(0, "----") << show << 0.0 << 0.0;
        QTest::newRow("continuity") << reading(10, 5, 1) << hide << 0.0 << 0.0;
        QTest::newRow("hFE") << reading(11, 120, 1) << hide << 0.0 << 0.0;
        QTest::newRow("logic high") << message(12, " HI ") << hide << 0.0 << 0.0;
        QTest::newRow("open") << message(4, "OPEn") << hide << 0.0 << 0.0;
        QTest::newRow("function 24") << reading(15, 1, 1) << hide << 0.0 << 0.0;
        QTest::newRow("no function") << reading(255, 1, 1) << hide << 0.0 << 0.0;
    }
    void setAnalog()
    {
        // This local hides the helper function of the same name for the rest of the method.
        QFETCH(Reading, reading);
        QFETCH(int, action);
        QFETCH(double, target);
        QFETCH(double, value);
        GaugeState g{700, 700};
        QCOMPARE(static_cast<int>(SET_ANALOG(reading, running(), g)), action);
        QCOMPARE(g.GAUGE_TARGET, target);
        QCOMPARE(g.GAUGE_VALUE, value);
    }

    void stoppedChangesNothing()
    {
        GaugeState g{700, 300};
        // Function 10 would hide the gauge and zero both fields if running, so the kept 700 and
        // 300 show that the stop is respected. The two values differ so that a needle jumping to
        // its target would be noticed too.
        QCOMPARE(SET_ANALOG(reading(10, 5, 1), RunState(), g), GaugeAction::Unchanged);
        QCOMPARE(g.GAUGE_VALUE, 700.0);
        QCOMPARE(g.GAUGE_TARGET, 300.0);
    }

    // A step covers 500 counts, or the remaining distance if that is no longer. From 0 to 1200
    // this gives 500, 1000 and 1200, after which the needle stays put; a distance of exactly 500
    // is done in one step.
    void needleTravel_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QList<double>>("steps");
        QTest::newRow("1200 away: 500, 500, 200") << 0.0 << 1200.0 << QList<double>{500, 1000, 1200, 1200};
        QTest::newRow("downwards") << 0.0 << -1200.0 << QList<double>{-500, -1000, -1200};
        QTest::newRow("exactly one step") << 100.0 << -400.0 << QList<double>{-400};
        QTest::newRow("full swing in 16 ticks")
            << -4000.0 << 4000.0 << QList<double>{-3500, -3000, -2500, -2000, -1500, -1000, -500, 0,
                                                  500,   1000,  1500,  2000,  2500,  3000,  3500, 4000};
    }
    void needleTravel()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QList<double>, steps);
        double v = from;
        for (double expected : steps) {
            // Each result is the start of the next step, so a row describes one continuous
            // journey.
            v = stepNeedle(v, to);
            QCOMPARE(v, expected);
        }
    }

    // 3.999 V from rest: eight ticks to 3.999 on the dial, with the 4 V range around it.
    void tickWritesTheDial()
    {
        const Reading r = reading(0, 3999, 1000);
        GaugeState g;
        SET_ANALOG(r, running(), g);
        GaugeNeedles n;
        // Seven ticks of 500 bring the needle from 0 to 3500 counts, or 3.5 on the dial. The
        // eighth covers the last 499 and lands on 3999 without overshooting.
        for (int i = 0; i < 7; ++i)
            n = gaugeTick(r, g);
        QCOMPARE(n.pointer1, 3.5);
        n = gaugeTick(r, g);
        QCOMPARE(n.pointer1, 3.999);
        QCOMPARE(n.pointerMax, 4.0);
        QCOMPARE(n.pointerMin, -4.0);
        // The expected value goes through float as well, because 4.4f widened to double differs
        // from 4.4 by about 1e-7, more than QCOMPARE tolerates for doubles.
        QCOMPARE(n.scaleMax, double(4.4f));
        QCOMPARE(n.scaleMin, -double(4.4f));
        QCOMPARE(n.fillMax, 0.0);
        QCOMPARE(n.fillMin, 0.0);
    }
};

// These tests handle only values and paint nothing, so they can run without a display.
QTEST_GUILESS_MAIN(GaugeTest)
#include "gauge_test.moc"
