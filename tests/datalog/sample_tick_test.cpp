// SAMPLE_TICK: what one tick of the sampling timer logs, plots, ends and says, as one value.
#include <QDir>
#include <QTest>

#include "buffer_fixture.h"
#include "datalog/sample_schedule.h"
#include "datalog/sample_tick.h"
#include "meter/reading.h"
#include "meter/run_state.h"

Q_DECLARE_METATYPE(MessageIcon)

class SampleTickTest : public QObject {
    Q_OBJECT
private slots:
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
            buffer.BLOCK_COUNT = kBufferBlocks - 1;
            buffer.BLOCK_POS = kBlockRecords;
        }
        if (fileBlocked)
            QVERIFY(QDir().mkpath(buffer.filePath));
        FakeClock clock;
        clock.now = 9 * 3600 + 0.05;
        SamplingState sampling;
        SampleSchedule schedule(sampling, clock);
        schedule.start();
        DataLogView view;
        RunState run;
        run.RUNNING = true;
        run.STOPPED = stopped;
        run.NEW_READING = newReading;
        Reading reading;
        reading.FUNC_INDEX = std::uint8_t(func);

        const SampleTickResult r = SAMPLE_TICK(schedule, view, buffer, run, reading, 1000, QStringLiteral("bar"));
        QVERIFY(!run.NEW_READING);
        QTEST(r.logWindow.has_value(), "logged");
        QTEST(r.plot, "plot");
        QTEST(r.endRun, "endRun");
        QTEST(r.stopRun, "stopRun");
        QVERIFY(!r.rewriteNotice);
        QVERIFY(r.endRun == r.bufferFullMessage.has_value());
        QVERIFY(r.stopRun == r.writeFailedMessage.has_value());
        QCOMPARE(r.fullMemoryBar.changed, r.endRun);
        if (r.endRun) {
            QCOMPARE(r.fullMemoryBar.pointer, 0.0);
            QCOMPARE(r.fullMemoryBar.tooltip, QStringLiteral("bar"));
        }
        const std::optional<MessageRequest> &shown = r.endRun ? r.bufferFullMessage : r.writeFailedMessage;
        QFETCH(QString, message);
        if (message.isEmpty())
            return;
        QVERIFY(shown.has_value());
        QCOMPARE(shown->title, QStringLiteral("Vantrel"));
        QVERIFY2(shown->text.startsWith(message), qPrintable(shown->text));
        QTEST(shown->icon, "icon");
        QCOMPARE(shown->buttons, MessageButtons::Ok);
    }
};

QTEST_GUILESS_MAIN(SampleTickTest)
#include "sample_tick_test.moc"
