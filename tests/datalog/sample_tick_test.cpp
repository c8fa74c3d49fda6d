// sampleTick: what one tick of the sampling timer logs, plots, ends and says, as one value.
#include <QDir>
#include <QTest>

#include "buffer_fixture.h"
#include "datalog/sample_schedule.h"
#include "datalog/sample_tick.h"
#include "meter/reading.h"
#include "meter/run_state.h"

using namespace vantrel;

// Makes the enum a type the test table can store and fetch, as the icon column needs.
Q_DECLARE_METATYPE(MessageIcon)

class SampleTickTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the state before a single tick and what must come out of it. In these rows
    // endRun and stopRun are never both true: a full buffer ends the run, a failed write stops it.
    void oneTick_data()
    {
        QTest::addColumn<bool>("newReading");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("func");
        QTest::addColumn<int>("samplesBefore");  // -1: the last sample the buffer holds comes next
        QTest::addColumn<bool>("fileBlocked");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("plot");
        QTest::addColumn<bool>("endRun");
        QTest::addColumn<bool>("stopRun");
        QTest::addColumn<QString>("message");
        QTest::addColumn<MessageIcon>("icon");

        const QString none;
        QTest::newRow("no reading") << false << false << 0 << 0 << false << false << false << false << false << none
                                    << MessageIcon::None;
        QTest::newRow("a sample") << true << false << 0 << 0 << false << true << true << false << false << none
                                  << MessageIcon::None;
        QTest::newRow("stopped: neither logged nor plotted")
            << true << true << 0 << 0 << false << false << false << false << false << none << MessageIcon::None;
        // The plotter itself decides what a tick without a function draws.
        QTest::newRow("no function: plotted, not logged")
            << true << false << 255 << 0 << false << false << true << false << false << none << MessageIcon::None;
        QTest::newRow("the last sample fills the buffer")
            << true << false << 0 << -1 << false << true << true << true << false
            << QStringLiteral("Buffer Full! Please reset buffer before continue.") << MessageIcon::None;
        // With 999 samples logged, the tick brings the 1000th, which completes the block and so
        // makes the buffer write to its file. The sample is still logged and plotted although that
        // write fails.
        QTest::newRow("a block that cannot be written stops the run")
            << true << false << 0 << 999 << true << true << true << false << true
            << QStringLiteral("Cannot write the sample buffer file") << MessageIcon::Exclamation;
    }
    void oneTick()
    {
        QFETCH(bool, newReading);
        QFETCH(bool, stopped);
        QFETCH(int, func);
        QFETCH(int, samplesBefore);
        QFETCH(bool, fileBlocked);

        LoggedBuffer log(samplesBefore > 0 ? samplesBefore : 0);
        SampleBuffer &buffer = log.buffer;
        if (samplesBefore < 0) {
            // The counters are moved instead of logging a whole buffer. BLOCK_POS counts from 1
            // and names the next free place, so kBlockRecords leaves room for exactly one more
            // sample in the last block.
            buffer.BLOCK_COUNT = kBufferBlocks - 1;
            buffer.BLOCK_POS = kBlockRecords;
        }
        if (fileBlocked) {
            // The records so far reached the file as they were stored; then a folder takes its name.
            buffer.file.close();
            QVERIFY(QFile::remove(buffer.filePath));
            QVERIFY(QDir().mkpath(buffer.filePath));
        }
        FakeClock clock;
        clock.set(9 * 3600 + 0.05);
        SamplingState sampling;
        SampleSchedule schedule(sampling, clock);
        // The clock is not moved between start and the tick, so the first sample is due as soon as
        // the run has started.
        schedule.start();
        DataLogView view;
        RunState run;
        run.RUNNING = true;
        run.STOPPED = stopped;
        run.NEW_READING = newReading;
        Reading reading;
        reading.FUNC_INDEX = FuncIndex(func);

        const SampleTickResult r = sampleTick(schedule, {&view, &buffer}, run, reading, {1000, QStringLiteral("bar")});
        // The tick uses up the reading whatever comes of it, even when the run is stopped and
        // nothing is logged. Otherwise the next tick would take the same reading again.
        QVERIFY(!run.NEW_READING);
        // QTEST compares with the column of that name in the current row. A line for the log
        // window is the sign that the sample was logged.
        QTEST(r.logWindow.has_value(), "logged");
        QTEST(r.plot, "plot");
        QTEST(r.endRun, "endRun");
        QTEST(r.stopRun, "stopRun");
        QVERIFY(!r.rewriteNotice);
        // Flag and message must come together: a run never ends or stops here without a reason to
        // show, and no reason is given while it goes on.
        QVERIFY(r.endRun == r.bufferFullMessage.has_value());
        QVERIFY(r.stopRun == r.writeFailedMessage.has_value());
        // The memory bar is set back to zero with its own tooltip only when the buffer has filled
        // up.
        QCOMPARE(r.fullMemoryBar.changed, r.endRun);
        if (r.endRun) {
            QCOMPARE(r.fullMemoryBar.pointer, 0.0);
            QCOMPARE(r.fullMemoryBar.tooltip, QStringLiteral("bar"));
        }
        // At most one of the two messages is present, so endRun is enough to pick it. Rows without
        // a message leave below, after the checks above have shown both to be absent.
        const std::optional<MessageRequest> &shown = r.endRun ? r.bufferFullMessage : r.writeFailedMessage;
        QFETCH(QString, message);
        if (message.isEmpty())
            return;
        QVERIFY(shown.has_value());
        QCOMPARE(shown->title, QStringLiteral("Vantrel"));
        // Only the start of the text is compared, so a row need not spell out anything that
        // follows it.
        QVERIFY2(shown->text.startsWith(message), qPrintable(shown->text));
        QTEST(shown->icon, "icon");
        QCOMPARE(shown->buttons, MessageButtons::Ok);
    }

    // A front end without a log window gets each sample to write out itself, with its stamp's date;
    // one without a buffer also never fills one, so nothing it logs ever ends its run.
    void withoutLogWindow_data()
    {
        QTest::addColumn<bool>("withBuffer");
        QTest::addColumn<bool>("lastSample");
        QTest::addColumn<bool>("endRun");
        QTest::newRow("no buffer") << false << false << false;
        QTest::newRow("no buffer, however many samples came before") << false << true << false;
        QTest::newRow("a buffer") << true << false << false;
        QTest::newRow("a buffer, its last sample") << true << true << true;
    }
    void withoutLogWindow()
    {
        QFETCH(bool, withBuffer);
        QFETCH(bool, lastSample);
        LoggedBuffer log;
        // The counters are moved in the rows without a buffer too. The tick is not handed that
        // buffer then, so its being nearly full must not end the run.
        if (lastSample) {
            log.buffer.BLOCK_COUNT = kBufferBlocks - 1;
            log.buffer.BLOCK_POS = kBlockRecords;
        }
        FakeClock clock;
        // One second before midnight, 23 * 3600 + 59 * 60 + 59 = 86399. The fraction must be
        // dropped and not rounded up, which would carry the sample into the next day.
        clock.set(23 * 3600 + 59 * 60 + 59.05);
        SamplingState sampling;
        SampleSchedule schedule(sampling, clock);
        schedule.start();
        RunState run;
        run.RUNNING = true;
        run.STOPPED = false;
        run.NEW_READING = true;
        Reading reading;
        reading.FUNC_INDEX = FuncIndex::DcVolts;
        reading.COUNT_VALUE = 1234;
        reading.DP_DIVISOR = 1000;
        // Read after the counters were moved, so that the difference at the end is the work of
        // this one tick.
        const qint64 before = log.buffer.samplesLogged();

        const SampleTickResult r =
            sampleTick(schedule, {nullptr, withBuffer ? &log.buffer : nullptr}, run, reading, {1000, QString()});
        QVERIFY(r.sample.has_value());
        QVERIFY(!r.logWindow);
        // The record handed out must be byte for byte what makeSampleRecord builds. It holds a
        // time of day only, which is why the date comes beside it in the stamp.
        QCOMPARE(r.sample->record.bytes, makeSampleRecord(86399, reading).bytes);
        QCOMPARE(r.sample->stamp.date, clock.date());
        QTEST(r.endRun, "endRun");
        QCOMPARE(r.bufferFullMessage.has_value(), r.endRun);
        QVERIFY(!r.stopRun);
        // Without a buffer there is no fill level to show, so the memory bar must be left alone.
        QCOMPARE(r.memoryBar.changed, withBuffer);
        QCOMPARE(log.buffer.samplesLogged(), before + (withBuffer ? 1 : 0));
    }
};

// The tick returns its messages and bar changes as values and shows nothing itself, so a core
// application is enough.
QTEST_GUILESS_MAIN(SampleTickTest)
#include "sample_tick_test.moc"
