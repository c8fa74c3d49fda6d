// LOG_SAMPLE: when a sample is logged at all, and what one sample does to the page, buffer and bar.
#include <QTemporaryDir>
#include <QTest>

#include "buffer_fixture.h"
#include "datalog/log_sample.h"
#include "datalog/sample_text.h"
#include "line_text.h"
#include "meter/reading.h"
#include "meter/run_state.h"

using namespace vantrel;

// Calls LOG_SAMPLE on a fresh buffer and view, first with one blocking condition per data row,
// then with nothing in the way. Refused samples must leave buffer, dates and log text untouched;
// an accepted one must show up in all its outputs.
class LogSampleTest : public QObject {
    Q_OBJECT
private slots:
    void skipped_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("func");
        QTest::addColumn<bool>("full");
        QTest::newRow("stopped") << true << 0 << false;
        QTest::newRow("function 15") << false << 15 << false;
        QTest::newRow("no function") << false << 255 << false;
        QTest::newRow("buffer full") << false << 0 << true;
    }
    void skipped()
    {
        QFETCH(bool, stopped);
        QFETCH(int, func);
        QFETCH(bool, full);
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        // The flag alone must refuse the sample, as the counters still describe an empty buffer.
        buffer.BUFFER_FULL = full;
        DataLogView view;
        RunState run;
        run.STOPPED = stopped;
        Reading reading;
        reading.FUNC_INDEX = FuncIndex(func);
        const LogSampleResult r =
            LOG_SAMPLE({&view, &buffer}, run, reading, {100, clockText(100), QDate(2026, 12, 18)}, {1000, QString()});
        QVERIFY(!r.logged);
        // BLOCK_POS is the 1-based slot of the next record, so 1 means nothing was stored.
        QCOMPARE(buffer.BLOCK_POS, 1);
        QVERIFY(buffer.dates.entries().empty());
        QVERIFY(view.LOG_TEXT.isEmpty());
    }

    void oneSample()
    {
        LoggedBuffer log;
        SampleBuffer &buffer = log.buffer;
        DataLogView view;
        RunState run;
        run.STOPPED = false;
        Reading reading;
        reading.FUNC_INDEX = FuncIndex::Temperature;
        reading.UNIT_TEXT = QStringLiteral("°F");
        reading.COUNT_VALUE = 725;
        reading.DP_DIVISOR = 10;
        reading.POSITIVE = true;
        // 46802 seconds after midnight, an afternoon hour that shows the 12-hour conversion.
        const int stamp = 13 * 3600 + 2;
        const LogSampleResult r = LOG_SAMPLE({&view, &buffer}, run, reading,
                                             {stamp, clockText(stamp), QDate(2026, 12, 18)}, {1000, QString()});
        QVERIFY(r.logged && r.store.stored);
        QCOMPARE(buffer.dates.dateOf(0), QDate(2026, 12, 18));
        QCOMPARE(r.window.appendText, QStringLiteral("1:00:02 PM    72.5 °F\r\n"));
        // The page line is rebuilt from the stored record and pads the hour, unlike the appended
        // text.
        QCOMPARE(pageLineText(buffer.BLOCK_RECORDS[0]), QStringLiteral("01:00:02 PM    72.5 °F"));
        QVERIFY(r.memoryBar.changed);
        // At one sample a second, 432000 samples last 5 days; one used leaves 431999 seconds,
        // shown without the odd 59.
        QCOMPARE(r.memoryBar.tooltip, QStringLiteral("4 Days 23 Hrs 59 Mins"));
    }
};

QTEST_GUILESS_MAIN(LogSampleTest)
#include "log_sample_test.moc"
