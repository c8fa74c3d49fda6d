// The crossing rule, sample by sample: each row is a run of samples and the alarm starts (+H, +L) and
// ends (-) they give.
#include "meter/reading.h"
#include "session/limit_crossing.h"

#include <QTest>
#include <cmath>

using namespace vantrel;

namespace {

// Feeds samples to crossLimits, which decides at each one whether an alarm ends, starts or both,
// and compares its decisions with those expected. The state travels through the caller: each call
// takes the state that the call before returned in next, so samples must go in order. The helpers
// here build limits for a single function and turn a table's short words into inputs, so that a
// row reads as a script. The last test covers the step before the rule, where limitInput makes a
// value, or none, from a meter reading.
AlarmLimits limitsFor(FuncIndex f, const QString &high, const QString &low, const QString &hysteresis)
{
    AlarmLimits limits;
    // The result is used without a look at ok, so callers must pass texts that makeFunctionLimits
    // accepts. The other functions keep no limits.
    limits.functions[indexOf(f)] = makeFunctionLimits(high, low, hysteresis).value;
    return limits;
}

// A sample of the script: "5.251" a DC volt value, "A:2" another function (AC volts), " OF " or "-OF"
// an overload of its sign, "OPEn" any other message.
LimitInput sampleFrom(const QString &s)
{
    if (s.startsWith(u"A:"))
        return {FuncIndex::AcVolts, s.mid(2).toDouble(), {}};
    if (s == u" OF ")
        return {FuncIndex::DcVolts, INFINITY, {}};
    if (s == u"-OF")
        return {FuncIndex::DcVolts, -INFINITY, {}};
    // No value at all, unlike an overload, whose infinity can still be compared with a limit.
    if (s == u"OPEn")
        return {FuncIndex::DcVolts, std::nullopt, {}};
    return {FuncIndex::DcVolts, s.toDouble(), {}};
}

}  // namespace

class LimitCrossingTest : public QObject {
    Q_OBJECT
private slots:
    void crossings_data()
    {
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("hysteresis");
        QTest::addColumn<QStringList>("samples");
        QTest::addColumn<QStringList>("events");
        // Equal to the limit is not beyond it, however many decimals the sample is written with.
        QTest::newRow("at the high limit exactly") << "5.25"
                                                   << ""
                                                   << "" << QStringList{"5.250", "5.25"} << QStringList{"", ""};
        QTest::newRow("one count beyond, and back")
            << "5.25"
            << ""
            << "" << QStringList{"5.249", "5.251", "5.250"} << QStringList{"", "+H", "-"};
        QTest::newRow("a prefixed limit at a count of its own")
            << "250m"
            << ""
            << "" << QStringList{"0.25", "0.2501"} << QStringList{"", "+H"};
        QTest::newRow("at the low limit exactly, one below")
            << ""
            << "10.5"
            << "" << QStringList{"10.50", "10.49"} << QStringList{"", "+L"};
        // The alarm ends at 5.25 - 0.05 = 5.20 or below, so 5.24 and 5.201 keep it on and 5.200
        // ends it. The next 5.24 starts nothing, since a start needs the limit itself passed.
        QTest::newRow("hovering within the hysteresis")
            << "5.25"
            << ""
            << "50m" << QStringList{"5.26", "5.24", "5.26", "5.201", "5.200", "5.24", "5.26"}
            << QStringList{"+H", "", "", "", "-", "", "+H"};
        // On the low side the hysteresis is added: 10.5 + 0.1 = 10.6 ends the alarm, and 10.59
        // does not.
        QTest::newRow("low hysteresis") << ""
                                        << "10.5"
                                        << "100m" << QStringList{"10.4", "10.59", "10.6"} << QStringList{"+L", "", "-"};
        // At 4.7 one sample ends the high alarm and starts the low one. That one lasts until 4.75
        // + 0.01 = 4.76, so 4.755 is not enough.
        QTest::newRow("both limits, high to low in one step")
            << "5.25"
            << "4.75"
            << "10m" << QStringList{"5", "5.3", "4.7", "4.755", "4.76"} << QStringList{"", "+H", "-+L", "", "-"};
        // The AC sample of 9 is not judged by the DC limit of 5.25, and AC has no limits here, so
        // the alarm ends and none starts.
        QTest::newRow("a function change ends the alarm")
            << "5.25"
            << ""
            << "" << QStringList{"5.3", "A:9", "5.3"} << QStringList{"+H", "-", "+H"};
        QTest::newRow("an overload is beyond the high limit")
            << "5.25"
            << "4.75"
            << "" << QStringList{" OF ", "5"} << QStringList{"+H", "-"};
        QTest::newRow("a negative overload beyond the low one")
            << "5.25"
            << "4.75"
            << "" << QStringList{"-OF", "5"} << QStringList{"+L", "-"};
        // Positive infinity lies above 4.75, and without a high limit nothing else can be crossed.
        QTest::newRow("an overload is within a low limit alone") << ""
                                                                 << "4.75"
                                                                 << "" << QStringList{" OF "} << QStringList{""};
        // A message without a value neither starts an alarm nor ends one: the second OPEn leaves
        // it on, and only 5.0 ends it.
        QTest::newRow("another message changes nothing")
            << "5.25"
            << ""
            << "" << QStringList{"OPEn", "5.3", "OPEn", "5.0"} << QStringList{"", "+H", "", "-"};
        QTest::newRow("no limits, no alarm") << ""
                                             << ""
                                             << "" << QStringList{"1e9", " OF "} << QStringList{"", ""};
    }
    void crossings()
    {
        QFETCH(QString, high);
        QFETCH(QString, low);
        QFETCH(QString, hysteresis);
        QFETCH(QStringList, samples);
        QFETCH(QStringList, events);
        const AlarmLimits limits = limitsFor(FuncIndex::DcVolts, high, low, hysteresis);
        LimitState state;
        QStringList got;
        for (const QString &s : samples) {
            const LimitCrossing c = crossLimits(state, limits, sampleFrom(s));
            // The end is written before the start, so a sample that does both reads "-+L", as the
            // rows spell it.
            QString e = c.ended ? QStringLiteral("-") : QString();
            if (c.started)
                e += *c.started == AlarmSide::High ? QStringLiteral("+H") : QStringLiteral("+L");
            got << e;
            // Without this each sample would be judged as if no alarm were on, and no end would be
            // seen.
            state = c.next;
        }
        // A row needs one event per sample, with an empty string where nothing happens.
        QCOMPARE(got, events);
    }

    // The meter's button turns °C into °F within one function: the alarm in °C ends, and the same limit
    // judges the sample in the unit it now shows.
    void aChangeOfTemperatureUnitEndsTheAlarm()
    {
        const AlarmLimits limits = limitsFor(FuncIndex::Temperature, "70", "", "");
        const QString celsius = kCelsiusUnit.toString(), fahrenheit = kFahrenheitUnit.toString();
        const LimitCrossing hot = crossLimits({}, limits, {FuncIndex::Temperature, 75.0, celsius});
        QVERIFY(hot.started && !hot.ended);
        // 167 °F is the same heat as 75 °C, but the limit of 70 has no unit and is compared with
        // the number shown, so a new alarm starts at once.
        const LimitCrossing same = crossLimits(hot.next, limits, {FuncIndex::Temperature, 167.0, fahrenheit});
        QVERIFY(same.ended && same.started);
        QCOMPARE(same.next.unit, fahrenheit);
        const LimitCrossing cool = crossLimits(same.next, limits, {FuncIndex::Temperature, 68.0, fahrenheit});
        QVERIFY(cool.ended && !cool.started);
        // This goes from same.next again, not from cool.next, so the Fahrenheit alarm is still on
        // when the unit changes back. 69 is not above 70, so nothing starts.
        const LimitCrossing back = crossLimits(same.next, limits, {FuncIndex::Temperature, 69.0, celsius});
        QVERIFY(back.ended && !back.started);
    }

    void limitsTakenAwayEndTheAlarm()
    {
        const AlarmLimits limits = limitsFor(FuncIndex::DcVolts, "5", "", "");
        const LimitCrossing on = crossLimits({}, limits, {FuncIndex::DcVolts, 6.0, {}});
        QVERIFY(on.started);
        // The sample is the same 6.0 as before, so only the missing limits can have ended the
        // alarm.
        const LimitCrossing off = crossLimits(on.next, AlarmLimits{}, {FuncIndex::DcVolts, 6.0, {}});
        QVERIFY(off.ended);
        QVERIFY(!off.started);
        // The state returns to its default, leaving nothing of the old alarm for the next call.
        QCOMPARE(off.next, LimitState{});
    }

    void theReadingAsTheRuleSeesIt()
    {
        Reading r;
        r.FUNC_INDEX = FuncIndex::DcVolts;
        r.COUNT_VALUE = 5251;
        r.DP_DIVISOR = 1000;
        r.POSITIVE = true;
        // The value is the count over the divisor: 5251 / 1000 = 5.251.
        QCOMPARE(limitInput(r).value, std::optional<double>(5.251));
        // The count stays 5251 from here on, so these checks also show that a message takes
        // precedence over it.
        r.MSG_FLAG = true;
        r.MSG_TEXT = QStringLiteral(" OF ");
        QVERIFY(std::isinf(*limitInput(r).value) && *limitInput(r).value > 0);
        r.POSITIVE = false;
        QVERIFY(*limitInput(r).value < 0);
        r.MSG_TEXT = QStringLiteral("OPEn");
        QVERIFY(!limitInput(r).value);
        // With the flag off the count would give a value again, so the missing one comes from
        // NoUnit alone.
        r.MSG_FLAG = false;
        r.FUNC_INDEX = FuncIndex::NoUnit;
        QVERIFY(!limitInput(r).value);
    }
};

QTEST_GUILESS_MAIN(LimitCrossingTest)
#include "limit_crossing_test.moc"
