#include "datalog/sample_tick.h"
#include "graph/point_stamps.h"
#include "graph/time_ticks.h"
#include "platform/clock.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace vantrel;

namespace {

// A stretch of samples as the schedule logs them: `count` stamps from `first`, `period` seconds apart.
struct Run {
    QDate date;
    int first;  // seconds of day
    int count;
    int period;
};

PointStamps stampsOf(const QList<Run> &runs)
{
    PointStamps stamps;
    for (const Run &r : runs)
        for (int i = 0; i < r.count; ++i)
            stamps.stamp(stamps.count(), localStampSeconds(r.date, r.first) + qint64(i) * r.period);
    return stamps;
}

// Points stamped `offset` (seconds from the day's start; kNoStamp for none), then `step` apart.
struct Segment {
    qint64 offset;
    int count;
    qint64 step;
};

constexpr int hms(int h, int m, int s)
{
    return h * 3600 + m * 60 + s;
}

const QDate kDay{2026, 12, 19};
const QDate kAutumnChange{2026, 10, 25};

}  // namespace

Q_DECLARE_METATYPE(QList<Run>)
Q_DECLARE_METATYPE(QList<Segment>)
Q_DECLARE_METATYPE(std::vector<TimeTick>)

namespace QTest {
template <> char *toString(const std::vector<TimeTick> &ticks)
{
    QString text;
    for (const TimeTick &t : ticks)
        text += QStringLiteral("[%1 %2] ").arg(t.key, 0, 'g', 10).arg(QString(t.label).replace('\n', '|'));
    return qstrdup(text.toUtf8().constData());
}
}  // namespace QTest

class TimeTicksTest : public QObject {
    Q_OBJECT
private slots:
    // Where one stretch of stamps ends and the next begins: a step back, a standstill, or a jump the
    // sampling pace does not explain; the schedule's own wobble of a second or three is none.
    void stretches_data()
    {
        QTest::addColumn<QList<qint64>>("offsets");  // seconds from the first stamp; kNoStamp for none
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("steady at 1 s") << QList<qint64>{0, 1, 2, 3} << QList<int>{0};
        QTest::newRow("a schedule's wobble at 60 s") << QList<qint64>{0, 60, 119, 181, 240} << QList<int>{0};
        QTest::newRow("clock set back") << QList<qint64>{0, 1, 2, -3597, -3596} << QList<int>{0, 3};
        QTest::newRow("standing still") << QList<qint64>{0, 1, 1, 2} << QList<int>{0, 2};
        QTest::newRow("restart after a pause at 1 s") << QList<qint64>{0, 1, 2, 9, 10} << QList<int>{0, 3};
        QTest::newRow("late by the slack, no restart") << QList<qint64>{0, 1, 2, 8} << QList<int>{0};
        QTest::newRow("a first step beyond any period") << QList<qint64>{0, 125, 126} << QList<int>{0, 1};
        QTest::newRow("unstamped points between")
            << QList<qint64>{0, 1, kNoStamp, kNoStamp, 4, 5} << QList<int>{0, 2, 4};
    }
    void stretches()
    {
        QFETCH(QList<qint64>, offsets);
        QFETCH(QList<int>, starts);
        const qint64 base = localStampSeconds(kDay, hms(10, 0, 0));
        PointStamps stamps;
        for (int i = 0; i < offsets.size(); ++i)
            if (offsets[i] != kNoStamp)
                stamps.stamp(i, base + offsets[i]);
        QCOMPARE(stamps.count(), int(offsets.size()));
        QCOMPARE(QList<int>(stamps.stretchStarts().begin(), stamps.stretchStarts().end()), starts);
        for (int i = 0; i < offsets.size(); ++i)
            QCOMPARE(stamps.at(i), offsets[i] == kNoStamp ? kNoStamp : base + offsets[i]);
    }

    // A stamp is kept as "the one before plus the pace" from one change of pace to the next: every
    // point must still read as it was stamped, and a search within a stretch land where a search of
    // the plain list would.
    void everyPointReadsAsStamped_data()
    {
        QTest::addColumn<QList<Segment>>("segments");
        QTest::newRow("steady at 1 s") << QList<Segment>{{0, 500, 1}};
        QTest::newRow("a gap, then on at 1 s") << QList<Segment>{{0, 100, 1}, {400, 100, 1}};
        QTest::newRow("clock set back an hour") << QList<Segment>{{0, 50, 1}, {50 - 3600, 50, 1}};
        QTest::newRow("midnight at 60 s") << QList<Segment>{{hms(23, 50, 17), 30, 60}};
        QTest::newRow("schedule restarted at 2 s") << QList<Segment>{{0, 30, 2}, {61, 30, 2}};
        QTest::newRow("a second step unlike the first") << QList<Segment>{{0, 1, 1}, {5, 1, 1}, {6, 10, 1}};
        QTest::newRow("standing still") << QList<Segment>{{0, 3, 0}, {1, 3, 0}};
        QTest::newRow("a wobble at every sample")
            << QList<Segment>{{0, 1, 0}, {60, 1, 0}, {119, 1, 0}, {181, 1, 0}, {240, 1, 0}, {299, 2, 61}};
        QTest::newRow("unstamped first") << QList<Segment>{{kNoStamp, 3, 0}, {0, 5, 1}};
        QTest::newRow("unstamped between")
            << QList<Segment>{{0, 5, 1}, {kNoStamp, 4, 0}, {9, 5, 1}, {kNoStamp, 1, 0}, {20, 1, 0}};
        QTest::newRow("one stamp between unstamped points")
            << QList<Segment>{{kNoStamp, 2, 0}, {0, 1, 0}, {kNoStamp, 2, 0}, {7, 2, 1}};
        QTest::newRow("a clock set a century on") << QList<Segment>{{0, 3, 1}, {100LL * 365 * kDaySeconds, 3, 1}};
    }
    void everyPointReadsAsStamped()
    {
        QFETCH(QList<Segment>, segments);
        const qint64 base = localStampSeconds(kDay, 0);
        std::vector<qint64> plain;
        for (const Segment &s : segments)
            for (int i = 0; i < s.count; ++i)
                plain.push_back(s.offset == kNoStamp ? kNoStamp : base + s.offset + i * s.step);
        PointStamps stamps;
        for (std::size_t i = 0; i < plain.size(); ++i)
            if (plain[i] != kNoStamp)
                stamps.stamp(int(i), plain[i]);
        QCOMPARE(stamps.count(), int(plain.size()));
        QCOMPARE(stamps.at(-1), kNoStamp);
        QCOMPARE(stamps.at(stamps.count()), kNoStamp);
        for (std::size_t i = 0; i < plain.size(); ++i)
            QCOMPARE(stamps.at(int(i)), plain[i]);

        const std::vector<int> &starts = stamps.stretchStarts();
        for (std::size_t n = 0; n < starts.size(); ++n) {
            const int first = starts[n];
            const int last = stamps.stretchEnd(n);
            if (plain[std::size_t(first)] == kNoStamp)
                continue;
            for (int i = first; i <= last; ++i) {
                for (const qint64 t : {plain[std::size_t(i)] - 1, plain[std::size_t(i)], plain[std::size_t(i)] + 1}) {
                    const auto at = std::lower_bound(plain.begin() + first, plain.begin() + last + 1, t);
                    QCOMPARE(stamps.firstAtOrAfter(first, last, t), int(at - plain.begin()));
                }
            }
        }
    }

    void stampsFromLoggedSamples()
    {
        LoggedSample sample;
        sample.stamp.date = kDay;
        sample.record.bytes = {23, 59, 58, 1, 0, 5, 0, 0};
        const qint64 s = localStampSeconds(sample);
        QCOMPARE(dateOfStamp(s), kDay);
        QCOMPARE(timeOfDayOfStamp(s), hms(23, 59, 58));
        QCOMPARE(localStampSeconds(kDay.addDays(1), 0) - s, 2);
        sample.stamp.date = QDate();  // a recovered sample whose day is not known
        QCOMPARE(localStampSeconds(sample), kNoStamp);
    }

    // The whole of each chart in view. Round times sit between the samples that enclose them; where
    // stamps begin again the tick stands on the sample with its own stamp; the date comes with the first
    // label and with the first of each new day.
    void ticks_data()
    {
        QTest::addColumn<QList<Run>>("runs");
        QTest::addColumn<int>("labels");
        QTest::addColumn<std::vector<TimeTick>>("ticks");
        QTest::newRow("midnight at 1 s") << QList<Run>{{kDay, hms(23, 59, 50), 21, 1}} << 5
                                         << std::vector<TimeTick>{{0, "11:59:50 PM\n2026-12-19"},
                                                                  {5, "11:59:55 PM"},
                                                                  {10, "12:00:00 AM\n2026-12-20"},
                                                                  {15, "12:00:05 AM"},
                                                                  {20, "12:00:10 AM"}};
        QTest::newRow("midnight at 60 s") << QList<Run>{{kDay, hms(23, 50, 17), 21, 60}} << 5
                                          << std::vector<TimeTick>{{0, "11:50:17 PM\n2026-12-19"},
                                                                   {4 + 43 / 60.0, "11:55 PM"},
                                                                   {9 + 43 / 60.0, "12:00 AM\n2026-12-20"},
                                                                   {14 + 43 / 60.0, "12:05 AM"},
                                                                   {19 + 43 / 60.0, "12:10 AM"}};
        QTest::newRow("schedule restarted at 1 s")
            << QList<Run>{{kDay, hms(10, 0, 0), 10, 1}, {kDay, hms(10, 5, 30), 10, 1}} << 4
            << std::vector<TimeTick>{
                   {0, "10:00:00 AM\n2026-12-19"}, {5, "10:00:05 AM"}, {10, "10:05:30 AM"}, {15, "10:05:35 AM"}};
        QTest::newRow("schedule restarted at 60 s")
            << QList<Run>{{kDay, hms(10, 0, 0), 10, 60}, {kDay, hms(10, 30, 7), 10, 60}} << 4
            << std::vector<TimeTick>{
                   {0, "10:00 AM\n2026-12-19"}, {5, "10:05 AM"}, {10, "10:30:07 AM"}, {14 + 53 / 60.0, "10:35 AM"}};
        QTest::newRow("clock set back at 1 s")
            << QList<Run>{{kAutumnChange, hms(2, 59, 55), 5, 1}, {kAutumnChange, hms(2, 0, 0), 10, 1}} << 3
            << std::vector<TimeTick>{{0, "2:59:55 AM\n2026-10-25"}, {5, "2:00:00 AM"}, {10, "2:00:05 AM"}};
        QTest::newRow("clock set back at 60 s")
            << QList<Run>{{kAutumnChange, hms(2, 56, 0), 4, 60}, {kAutumnChange, hms(2, 0, 30), 8, 60}} << 4
            << std::vector<TimeTick>{{0, "2:56 AM\n2026-10-25"}, {4, "2:00:30 AM"}, {8.5, "2:05 AM"}};
        QTest::newRow("clock set back over midnight")
            << QList<Run>{{kDay.addDays(1), hms(0, 0, 0), 5, 1}, {kDay, hms(23, 59, 58), 5, 1}} << 3
            << std::vector<TimeTick>{
                   {0, "12:00:00 AM\n2026-12-20"}, {5, "11:59:58 PM\n2026-12-19"}, {7, "12:00:00 AM\n2026-12-20"}};
    }
    void ticks()
    {
        QFETCH(QList<Run>, runs);
        QFETCH(int, labels);
        QFETCH(std::vector<TimeTick>, ticks);
        const PointStamps stamps = stampsOf(runs);
        const std::vector<TimeTick> got = timeTicks(stamps, 0, stamps.count() - 1, labels);
        QCOMPARE(got.size(), ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            QCOMPARE(got[i].label, ticks[i].label);
            QCOMPARE(got[i].key, ticks[i].key);
        }
    }

    // Five days at 1 s, all of it and a minute of it zoomed in: the step follows the time in view.
    void fiveDaysAndOneMinute()
    {
        const PointStamps stamps = stampsOf({{QDate(2026, 12, 15), 0, 432000, 1}});
        const std::vector<TimeTick> all = timeTicks(stamps, 0, 431999, 10);
        QCOMPARE(all.size(), std::size_t(10));
        for (std::size_t i = 0; i < all.size(); ++i) {
            QCOMPARE(all[i].key, double(i) * 43200);
            const QString date = QStringLiteral("\n2026-12-%1").arg(15 + i / 2);
            QCOMPARE(all[i].label, i % 2 == 0 ? "12:00 AM" + date : QStringLiteral("12:00 PM"));
        }

        const std::vector<TimeTick> minute = timeTicks(stamps, 100000, 100060, 10);
        QCOMPARE(minute.size(), std::size_t(7));
        QCOMPARE(minute.front().key, 100000.0);
        QCOMPARE(minute.front().label, QStringLiteral("3:46:40 AM\n2026-12-16"));
        QCOMPARE(minute[1].label, QStringLiteral("3:46:50 AM"));
        QCOMPARE(minute.back().label, QStringLiteral("3:47:40 AM"));
    }

    // The ticks of a part of the chart lie in it, and no closer together than half a label's room.
    void aPartInView_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("labels");
        QTest::newRow("inside the first stretch") << 3.5 << 97.25 << 6;
        QTest::newRow("across the restart") << 150.0 << 260.0 << 5;
        QTest::newRow("beyond the newest point") << 250.0 << 1000.0 << 8;
        QTest::newRow("one point") << 120.0 << 120.0 << 4;
        QTest::newRow("before the chart") << -50.0 << 5.0 << 4;
    }
    void aPartInView()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, labels);
        const PointStamps stamps = stampsOf({{kDay, hms(8, 0, 3), 200, 1}, {kDay, hms(9, 0, 0), 100, 1}});
        const std::vector<TimeTick> got = timeTicks(stamps, lo, hi, labels);
        QVERIFY(!got.empty());
        QVERIFY(got.front().label.endsWith(QLatin1String("\n2026-12-19")));
        for (std::size_t i = 0; i < got.size(); ++i) {
            QVERIFY2(got[i].key >= lo && got[i].key <= hi, qPrintable(QString::number(got[i].key)));
            if (i > 0)
                QVERIFY(got[i].key - got[i - 1].key >= 0.5 * (hi - lo) / labels);
        }
    }

    // A clock set back at every sample leaves no round time to mark: evenly spaced samples, each with
    // its own stamp, and never more than the room allows.
    void everyStampASetBack()
    {
        PointStamps stamps;
        const qint64 base = localStampSeconds(kDay, hms(12, 0, 0));
        for (int i = 0; i < 200; ++i)
            stamps.stamp(i, base - i);
        const std::vector<TimeTick> got = timeTicks(stamps, 0, 199, 5);
        QCOMPARE(got.size(), std::size_t(4));
        QCOMPARE(got[0].label, QStringLiteral("12:00:00 PM\n2026-12-19"));
        QCOMPARE(got[1].key, 50.0);
        QCOMPARE(got[1].label, QStringLiteral("11:59:10 AM"));
    }

    // Nothing stamped in view: no time to tell, the axis keeps its numbers.
    void nothingToTell()
    {
        PointStamps stamps;
        QVERIFY(timeTicks(stamps, 0, 10, 5).empty());
        stamps.stamp(20, localStampSeconds(kDay, 0));
        QVERIFY(timeTicks(stamps, 0, 19, 5).empty());
        QVERIFY(timeTicks(stamps, 21, 30, 5).empty());
        QCOMPARE(timeTicks(stamps, 0, 30, 5).size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(TimeTicksTest)
#include "time_ticks_test.moc"
