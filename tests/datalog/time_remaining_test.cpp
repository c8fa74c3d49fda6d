// SHOW_TIME_REMAINING: the remaining-time text, the pointer, and when the bar is left alone.
#include <QTest>

#include "datalog/time_remaining.h"

using namespace vantrel;

// QtTest runs each slot once for every row of the _data slot with the same name, so a new case is
// just one more row. Row values must match the addColumn calls in order and type, which is why the
// seconds are cast to qint64.
class TimeRemainingTest : public QObject {
    Q_OBJECT
private slots:
    // Days appear from 86400 s on, and then the hours are printed even at 0; without days, zero
    // hours are left out. 0 and 1 take the singular, 2 and up the plural. Seconds are dropped, so
    // 431999 s reads 4 Days 23 Hrs 59 Mins. A text without days starts with a space, except the
    // bare 0 Min.
    void text_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty buffer at 1 s") << qint64(432000) << "5 Days 0 Hr 0 Min";
        QTest::newRow("empty buffer at 60 s") << qint64(432000) * 60 << "300 Days 0 Hr 0 Min";
        QTest::newRow("one sample logged at 1 s") << qint64(431999) << "4 Days 23 Hrs 59 Mins";
        QTest::newRow("3660 s") << qint64(3660) << " 1 Hr 1 Min";
        QTest::newRow("3599 s") << qint64(3599) << " 59 Mins";
        QTest::newRow("7200 s") << qint64(7200) << " 2 Hrs 0 Min";
        QTest::newRow("59 s") << qint64(59) << "0 Min";
        QTest::newRow("60 s") << qint64(60) << " 1 Min";
        QTest::newRow("86400 s") << qint64(86400) << "1 Day 0 Hr 0 Min";
        QTest::newRow("90000 s") << qint64(90000) << "1 Day 1 Hr 0 Min";
        QTest::newRow("2 days 2 min") << qint64(2 * 86400 + 120) << "2 Days 0 Hr 2 Mins";
        QTest::newRow("0 s") << qint64(0) << "0 Min";
    }
    void text()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(remainingTimeText(seconds), text);
    }

    // The expected values count 1000 samples to a block and start blockPos at 1, with room for
    // 432000. Block 431 at position 991 is thus 431 * 1000 + 990 = 431990 samples used; the ten
    // left last 20 s at 2 s each, which reads 0 Min.
    void bar_data()
    {
        QTest::addColumn<int>("blockCount");
        QTest::addColumn<int>("blockPos");
        QTest::addColumn<bool>("full");
        QTest::addColumn<double>("periodMs");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("newTooltip");
        QTest::addColumn<double>("pointer");
        QTest::newRow("start-up") << 0 << 1 << false << 1000.0 << "" << true << "5 Days 0 Hr 0 Min" << 100.0;
        // 29 samples used leave 431971 s, which still reads 59 Mins, so the text equals the old
        // tooltip.
        QTest::newRow("same text: bar left alone")
            << 0 << 30 << false << 1000.0 << "4 Days 23 Hrs 59 Mins" << false << "" << 0.0;
        QTest::newRow("a minute less") << 0 << 62 << false << 1000.0 << "4 Days 23 Hrs 59 Mins" << true
                                       << "4 Days 23 Hrs 58 Mins" << 100.0 - 61.0 / 432000 * 100;
        QTest::newRow("ten samples left at 2 s")
            << 431 << 991 << false << 2000.0 << "x" << true << "0 Min" << 100.0 - 431990.0 / 432000 * 100;
        QTest::newRow("half full, period changed to 60 s")
            << 216 << 1 << false << 60000.0 << "2 Days 12 Hrs 0 Min" << true << "150 Days 0 Hr 0 Min" << 50.0;
        QTest::newRow("an unknown period counts 1 s")
            << 216 << 1 << false << 1500.0 << "" << true << "2 Days 12 Hrs 0 Min" << 50.0;
        // An equal tooltip does not suppress this update: changed is true although the text stays
        // 0 Min. The counters alone would put the pointer near 99.3, not at 0.
        QTest::newRow("full whatever the counters say")
            << 3 << 17 << true << 60000.0 << "0 Min" << true << "0 Min" << 0.0;
    }
    void bar()
    {
        QFETCH(int, blockCount);
        QFETCH(int, blockPos);
        QFETCH(bool, full);
        QFETCH(double, periodMs);
        QFETCH(QString, tooltip);
        QFETCH(bool, changed);
        QFETCH(QString, newTooltip);
        QFETCH(double, pointer);
        const MemoryBarUpdate u = SHOW_TIME_REMAINING(blockCount, blockPos, full, periodMs, tooltip);
        QCOMPARE(u.changed, changed);
        // In a row without a change, the expected tooltip and pointer are only fillers and are not
        // compared.
        if (changed) {
            QCOMPARE(u.tooltip, newTooltip);
            QCOMPARE(u.pointer, pointer);
        }
    }
};

QTEST_GUILESS_MAIN(TimeRemainingTest)
#include "time_remaining_test.moc"
