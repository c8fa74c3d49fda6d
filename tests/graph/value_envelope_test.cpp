/*
 * Checks ValueEnvelope's answers about spans of point indexes against a plain scan of the same
 * points or against hand-worked values. Each test fills its own envelope through append and then
 * queries it, so tests share no state and can run in any order. The random data comes from
 * generators with fixed seeds, so a failing row fails again with the same numbers. Spans are
 * inclusive at both ends, and the rows place them inside, on and just across bucket edges.
 */
#include "graph/value_envelope.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace vantrel;

namespace {

// Fills the envelope and `values` in the same order, so index i means the same point in both and
// the vector can serve as the reference. Whatever `values` held before is dropped.
ValueEnvelope randomEnvelope(int count, std::vector<double> &values)
{
    QRandomGenerator random(7);
    ValueEnvelope envelope;
    values.clear();
    for (int i = 0; i < count; ++i) {
        // bounded(2000.0) yields 0 up to but not including 2000, so the values run from -1000 to
        // just under 1000 and both signs occur.
        values.push_back(random.bounded(2000.0) - 1000.0);
        envelope.append(values.back());
    }
    return envelope;
}

}  // namespace

// Qt Test runs the private slots; one whose name ends in _data fills the table for its namesake,
// which then runs once per row.
class ValueEnvelopeTest : public QObject {
    Q_OBJECT
private slots:
    void rangeOfMatchesEveryPoint_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("one point") << 100 << 100;
        QTest::newRow("inside one small bucket") << 17 << 30;
        QTest::newRow("across bucket edges") << 15 << 4097;
        QTest::newRow("aligned whole buckets") << 4096 << 8191;
        QTest::newRow("everything") << 0 << 9999;
        // 10000 is not a multiple of 64: the last 64-point bucket starts at 9984 and holds only 16
        // points, so it is still filling when asked.
        QTest::newRow("open last bucket") << 9990 << 9999;
        QTest::newRow("clipped to the data") << -5 << 20000;
        // 63 is the last point before an edge of 64, and 2049 is the second point after the edge
        // at 2048, so both ends leave partial buckets.
        QTest::newRow("across the 64 and 1024 edges") << 63 << 2049;
        QTest::newRow("inside one bucket of 64") << 129 << 190;
    }
    void rangeOfMatchesEveryPoint()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        std::vector<double> values;
        const ValueEnvelope envelope = randomEnvelope(10000, values);
        // The reference is clipped by hand because iterators outside the vector are undefined. The
        // + 1 below turns the inclusive `last` into an end iterator: -5..20000 becomes 0..9999.
        const auto begin = values.begin() + std::max(first, 0);
        const auto end = values.begin() + std::min(last, 9999) + 1;
        double lo = 0, hi = 0;
        QVERIFY(envelope.rangeOf(first, last, lo, hi));
        QCOMPARE(lo, *std::min_element(begin, end));
        QCOMPARE(hi, *std::max_element(begin, end));
    }

    // Messages sprinkled every 7th point and filling whole buckets (4096..8191, four of 1024 points, and
    // 12288..12543, four of 64), so the first and last measured point must be found past buckets of
    // messages only.
    // Whole values with many equals, each with its own display step: an extreme takes the finest step
    // among the points that hold it.
    void summaryMatchesEveryPoint_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("one point") << 100 << 100;
        // Point 7 is a multiple of 7 and so a message: count and messages are 1, measured is 0,
        // and the extremes must keep their defaults.
        QTest::newRow("one message") << 7 << 7;
        QTest::newRow("inside one small bucket") << 17 << 30;
        QTest::newRow("across bucket edges") << 15 << 4097;
        QTest::newRow("messages only, a whole top bucket") << 4096 << 8191;
        QTest::newRow("starts and ends in message buckets") << 4000 << 12600;
        // The last 256 points are all messages, so the last measured point has to be found at
        // 12287.
        QTest::newRow("ends in a 256 of messages") << 9000 << 12543;
        QTest::newRow("everything") << 0 << 19999;
        QTest::newRow("clipped to the data") << -5 << 30000;
        // After clipping, the reference loop would run from 25000 to 19999, so it never starts and
        // an untouched SpanSummary is expected.
        QTest::newRow("outside the data") << 25000 << 26000;
        QTest::newRow("across the 64 and 1024 edges") << 63 << 2049;
        // Starting at 1 leaves out only point 0 of the first 16384, and the end reaches 17 points
        // into the next.
        QTest::newRow("a whole 16384 and the ragged ends") << 1 << 16400;
    }
    void summaryMatchesEveryPoint()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        constexpr int kCount = 20000;
        QRandomGenerator random(11);
        ValueEnvelope envelope;
        std::vector<double> values;
        std::vector<bool> messages;
        std::vector<int> steps;
        for (int i = 0; i < kCount; ++i) {
            const bool message = i % 7 == 0 || (i >= 4096 && i < 8192) || (i >= 12288 && i < 12544);
            // Whole numbers from -200 to 200 over 20000 points make ties certain. Messages get
            // such values too, and these must not reach the extremes or the sum.
            values.push_back(double(random.bounded(401) - 200));
            messages.push_back(message);
            steps.push_back(-int(random.bounded(4)));
            envelope.append(values.back(), message, steps.back());
        }
        SpanSummary want;
        double sum = 0;
        for (int i = std::max(first, 0); i <= std::min(last, kCount - 1); ++i) {
            ++want.count;
            // A message counts towards count and messages only; the skip keeps it out of
            // everything measured.
            if (messages[std::size_t(i)]) {
                ++want.messages;
                continue;
            }
            const double v = values[std::size_t(i)];
            const int step = steps[std::size_t(i)];
            // The steps are settled before lowest and highest are updated, since they compare v
            // with the old extreme. Lows of 5 at step -1 and 5 at step -3 give -3; a following 4
            // at step 0 gives 0, because a new extreme discards the old one's step.
            if (!want.measured || v < want.lowest)
                want.lowestStep = step;
            else if (v == want.lowest)
                want.lowestStep = std::min(want.lowestStep, step);
            if (!want.measured || v > want.highest)
                want.highestStep = step;
            else if (v == want.highest)
                want.highestStep = std::min(want.highestStep, step);
            want.lowest = want.measured ? std::min(want.lowest, v) : v;
            want.highest = want.measured ? std::max(want.highest, v) : v;
            sum += v;
            if (want.firstMeasured < 0)
                want.firstMeasured = i;
            want.lastMeasured = i;
            // Raised last, because zero tells the lines above that this is the first measured
            // point.
            ++want.measured;
        }
        const SpanSummary got = envelope.summary(first, last);
        QCOMPARE(got.count, want.count);
        QCOMPARE(got.messages, want.messages);
        QCOMPARE(got.measured, want.measured);
        QCOMPARE(got.lowest, want.lowest);
        QCOMPARE(got.highest, want.highest);
        QCOMPARE(got.lowestStep, want.lowestStep);
        QCOMPARE(got.highestStep, want.highestStep);
        QCOMPARE(got.firstMeasured, want.firstMeasured);
        QCOMPARE(got.lastMeasured, want.lastMeasured);
        // Without a measured point the indexes stay negative and would read outside the vector.
        if (want.measured > 0) {
            QCOMPARE(got.firstValue, values[std::size_t(want.firstMeasured)]);
            QCOMPARE(got.lastValue, values[std::size_t(want.lastMeasured)]);
        }
        // The envelope may add in another order, so rounding may differ. The fixed part keeps the
        // tolerance usable near zero: a sum of 0 allows about 0.000001.
        QVERIFY(std::abs(got.sum - sum) <= 1e-9 * std::max(1.0, std::abs(sum)) + 1e-6);
    }

    // The display steps are kept where they change: a long run of one step, messages and gaps (with
    // no step of their own) inside it, and a change of range in the middle of a bucket.
    void extremesTakeTheirStepAcrossRuns_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<int>("lowestStep");
        QTest::addColumn<double>("highest");
        QTest::addColumn<int>("highestStep");
        QTest::newRow("the first range only") << 0 << 99 << 0.5 << -3 << 1.5 << -3;
        QTest::newRow("a message inside the run") << 40 << 60 << 0.5 << -3 << 1.5 << -3;
        QTest::newRow("the second range only") << 100 << 199 << 1.5 << -1 << 30.0 << -1;
        // Points 98 and 99 hold 1.5 at step -3 and point 120 holds it at -1, so the lowest takes
        // -3; the highest, 10, occurs only at -1.
        QTest::newRow("equals in both, at the finer step") << 98 << 120 << 1.5 << -3 << 10.0 << -1;
        QTest::newRow("after a gap, back to the first range") << 201 << 5000 << 0.5 << -3 << 1.5 << -3;
        QTest::newRow("everything") << 0 << 5000 << 0.5 << -3 << 30.0 << -1;
    }
    void extremesTakeTheirStepAcrossRuns()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        ValueEnvelope envelope;
        // The step changes at point 100, inside the 64-point bucket 64..127, so one bucket holds
        // extremes with different steps.
        for (int i = 0; i <= 5000; ++i) {
            if (i == 50)
                envelope.append(999, true);  // a message, drawn at its stand-in but never measured
            else if (i == 200)
                envelope.append(std::numeric_limits<double>::quiet_NaN(), false, 0);
            else if (i >= 100 && i < 200)
                envelope.append(i == 150 ? 30.0 : i == 120 ? 1.5 : 10.0, false, -1);
            else
                envelope.append(i % 3 == 1 ? 0.5 : 1.5, false, -3);
        }
        const SpanSummary s = envelope.summary(first, last);
        QTEST(s.lowest, "lowest");
        QTEST(s.lowestStep, "lowestStep");
        QTEST(s.highest, "highest");
        QTEST(s.highestStep, "highestStep");
    }

    // Millivolt samples after a day at 400 V: their mean must not drown in the day's total.
    void summaryKeepsSmallValuesBehindALargeTotal()
    {
        // The first part sums to about 34.6 million, where neighbouring doubles lie about 7e-9
        // apart. Subtracting running totals would spoil a two-sample sum of 0.0025 far beyond what
        // QCOMPARE tolerates.
        ValueEnvelope envelope;
        for (int i = 0; i < 86400; ++i)
            envelope.append(399.9);
        for (int i = 0; i < 5000; ++i)
            envelope.append(i % 2 ? 0.0013 : 0.0012);
        // Both lengths are even, so the alternating 0.0012 and 0.0013 average exactly 0.00125.
        for (int length : {2, 5000}) {
            const SpanSummary s = envelope.summary(86400, 86400 + length - 1);
            QCOMPARE(s.measured, length);
            QCOMPARE(s.sum / s.measured, 0.00125);
        }
    }

    void fewPointsAreHandedAsTheyAre()
    {
        ValueEnvelope envelope;
        for (double v : {1.0, 5.0, 2.0, 8.0, 3.0})
            envelope.append(v);
        // A view from 0.5 to 3.5 shows points 1..3 and takes one neighbour on each side.
        const std::vector<EnvelopePoint> points = envelope.visiblePoints(0.5, 3.5, 100);
        // Checked before the loop: a failed QCOMPARE leaves the test, so the indexing below cannot
        // run past the end.
        QCOMPARE(points.size(), std::size_t(5));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(points[std::size_t(i)].key, double(i));
            QCOMPARE(points[std::size_t(i)].value, envelope.value(i));
        }
    }

    void nonFiniteValuesAreGapsAndOutOfTheRange()
    {
        // The gaps keep their places: infinity comes back as NaN at index 2, and the finite values
        // are not moved up.
        ValueEnvelope envelope;
        envelope.append(std::numeric_limits<double>::quiet_NaN());
        envelope.append(2);
        envelope.append(std::numeric_limits<double>::infinity());
        envelope.append(-3);
        double lo = 0, hi = 0;
        QVERIFY(envelope.finiteRange(lo, hi));
        QCOMPARE(lo, -3.0);
        QCOMPARE(hi, 2.0);
        const std::vector<EnvelopePoint> points = envelope.visiblePoints(0, 3, 10);
        QVERIFY(std::isnan(points[0].value));
        QVERIFY(std::isnan(points[2].value));
    }

    void clearForgetsEverything()
    {
        std::vector<double> values;
        ValueEnvelope envelope = randomEnvelope(5000, values);
        envelope.clear();
        double lo = 0, hi = 0;
        QCOMPARE(envelope.count(), 0);
        QVERIFY(!envelope.finiteRange(lo, hi));
        // The refill covers indexes that held random values before, so an extreme surviving from
        // the old buckets would widen the range beyond 42.
        for (int i = 0; i < 4096; ++i)
            envelope.append(42);
        QVERIFY(envelope.rangeOf(0, 4095, lo, hi));
        QCOMPARE(lo, 42.0);
        QCOMPARE(hi, 42.0);
    }
};

QTEST_GUILESS_MAIN(ValueEnvelopeTest)
#include "value_envelope_test.moc"
