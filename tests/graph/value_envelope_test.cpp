#include "graph/value_envelope.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

ValueEnvelope randomEnvelope(int count, std::vector<double> &values)
{
    QRandomGenerator random(7);
    ValueEnvelope envelope;
    values.clear();
    for (int i = 0; i < count; ++i) {
        values.push_back(random.bounded(2000.0) - 1000.0);
        envelope.append(values.back());
    }
    return envelope;
}

} // namespace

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
        QTest::newRow("open last bucket") << 9990 << 9999;
        QTest::newRow("clipped to the data") << -5 << 20000;
    }
    void rangeOfMatchesEveryPoint()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        std::vector<double> values;
        const ValueEnvelope envelope = randomEnvelope(10000, values);
        const auto begin = values.begin() + std::max(first, 0);
        const auto end = values.begin() + std::min(last, 9999) + 1;
        double lo = 0, hi = 0;
        QVERIFY(envelope.rangeOf(first, last, lo, hi));
        QCOMPARE(lo, *std::min_element(begin, end));
        QCOMPARE(hi, *std::max_element(begin, end));
    }

    void fewPointsAreHandedAsTheyAre()
    {
        ValueEnvelope envelope;
        for (double v : {1.0, 5.0, 2.0, 8.0, 3.0})
            envelope.append(v);
        // A view from 0.5 to 3.5 shows points 1..3 and takes one neighbour on each side.
        const std::vector<EnvelopePoint> points = envelope.visiblePoints(0.5, 3.5, 100);
        QCOMPARE(points.size(), std::size_t(5));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(points[std::size_t(i)].key, double(i));
            QCOMPARE(points[std::size_t(i)].value, envelope.value(i));
        }
    }

    void nonFiniteValuesAreGapsAndOutOfTheRange()
    {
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
        for (int i = 0; i < 4096; ++i)
            envelope.append(42);
        QVERIFY(envelope.rangeOf(0, 4095, lo, hi));
        QCOMPARE(lo, 42.0);
        QCOMPARE(hi, 42.0);
    }
};

QTEST_GUILESS_MAIN(ValueEnvelopeTest)
#include "value_envelope_test.moc"
