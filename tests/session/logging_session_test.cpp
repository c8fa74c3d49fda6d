// The logging session as a front end sees it: what it reports, in which order, for a run, a tick
// that fills the buffer, Clear memory and a session without a buffer.
#include "datalog/buffer_lock.h"
#include "fake_clock.h"
#include "fake_serial_link.h"
#include "meter/frame_encoder.h"
#include "platform/program_files.h"
#include "scripted_dialogs.h"
#include "session/logging_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

// Every report, one line each, in the order the session made them.
class RecordingView final : public SessionView {
public:
    QStringList calls;
    void showRunCommands(bool running) override { calls << QStringLiteral("runCommands %1").arg(running); }
    void showPortMenus(bool enabled) override { calls << QStringLiteral("portMenus %1").arg(enabled); }
    void showReading() override { calls << QStringLiteral("reading"); }
    void showLinkNoise(bool noisy) override { calls << QStringLiteral("noise %1").arg(noisy); }
    void stopGauge() override { calls << QStringLiteral("stopGauge"); }
    void restartGraph() override { calls << QStringLiteral("restartGraph"); }
    void showLogWindow(const LogWindowUpdate &u) override
    {
        calls << QStringLiteral("logWindow clear=%1 text=%2").arg(u.clearWindow).arg(!u.appendText.isEmpty());
    }
    void showMemoryBar(const MemoryBarUpdate &u) override { calls << QStringLiteral("memoryBar %1").arg(u.pointer); }
    void plotSample(Reading &, RunState &, const std::optional<LoggedSample> &) override
    {
        calls << QStringLiteral("plot");
    }
    void hideReading() override { calls << QStringLiteral("hideReading"); }
    void showLogFileName(const QString &caption) override { calls << QStringLiteral("caption ") + caption; }
    void clearGraph() override { calls << QStringLiteral("clearGraph"); }
    void sampleLogged(const LoggedSample &, std::optional<RunEnd> ended) override
    {
        calls << QStringLiteral("sampleLogged %1").arg(ended ? int(*ended) : -1);
    }
    void runEnded(RunEnd why) override { calls << QStringLiteral("runEnded %1").arg(int(why)); }
    void alarmStarted(const AlarmRecord &a) override
    {
        calls << QStringLiteral("alarmStarted %1 %2").arg(int(a.side)).arg(a.limit.text);
    }
    void showAlarmCommandTrouble(const QString &text) override { calls << QStringLiteral("trouble ") + text; }
    void alarmEnded(const AlarmRecord &a) override { calls << QStringLiteral("alarmEnded %1").arg(a.worstValue); }
    void alarmsCleared() override { calls << QStringLiteral("alarmsCleared"); }
};

struct SessionRig {
    QTemporaryDir dir;
    FakeSerialLink link;
    ScriptedDialogs dialogs;
    FakeClock clock;
    RecordingView view;
    std::unique_ptr<LoggingSession> session;

    explicit SessionRig(bool withBuffer = true)
    {
        clock.set(12 * 3600);
        clock.setDate(QDate(2026, 12, 19));
        session =
            std::make_unique<LoggingSession>(SessionSetup{withBuffer ? bufferFilePath(dir.path()) : QString(), true},
                                             link, dialogs, clock, view, nullptr);
    }
    // A frame of the meter, then one tick of the sampler, the clock a second on.
    void logOne(const QString &digits = QStringLiteral("1.234"))
    {
        MeterDisplay d;
        d.digits = digits;
        link.feed(encodeFrame(d));
        session->SAMPLE_TIMER_Timer();
        clock.advance(1);
    }
};

}  // namespace

class LoggingSessionTest : public QObject {
    Q_OBJECT
private slots:
    // Start on a buffer locked on another computer asks, with No as the default: No starts nothing and
    // says nothing more, Yes takes the lock over and the run starts.
    void aForeignLockIsTakenOverOnlyAfterYes()
    {
        SessionRig rig;
        const QString lockPath = rig.dir.filePath(QString::fromLatin1(kBufferLockFileName));
        const QByteArray foreign("4242\nvantrel\nbench-pc\n");
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(foreign) == foreign.size());
        file.close();

        rig.session->START_ACQUISITION();
        QCOMPARE(rig.dialogs.messages.size(), 1);
        const MessageRequest asked = rig.dialogs.messages[0];
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.defaultAnswer, MessageAnswer::No);
        QCOMPARE(asked.unattendedAnswer, MessageAnswer::No);  // vantrel-log takes over only when told to
        QVERIFY2(asked.text.startsWith(QStringLiteral("The sample buffer in %1 is locked by process 4242 (vantrel) on "
                                                      "the computer bench-pc, since ")
                                           .arg(QDir::toNativeSeparators(rig.dir.path()))),
                 qPrintable(asked.text));
        QVERIFY(asked.text.endsWith(QString::fromLatin1(kTakeOverLockQuestion)));
        QVERIFY(!rig.session->run().RUNNING);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), foreign);
        file.close();

        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.session->START_ACQUISITION();
        QCOMPARE(rig.dialogs.messages.size(), 2);
        QVERIFY(rig.session->run().RUNNING);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    }

    void aRunReportsItsStepsInOrder()
    {
        SessionRig rig;
        rig.session->START_ACQUISITION();
        QCOMPARE(rig.view.calls, QStringList({"runCommands 1", "stopGauge", "restartGraph", "portMenus 0"}));
        QVERIFY(rig.session->sampleTimer().isActive());
        rig.view.calls.clear();

        rig.logOne();
        QCOMPARE(rig.view.calls.first(), QStringLiteral("reading"));
        QVERIFY(rig.view.calls.contains(QStringLiteral("plot")));
        QCOMPARE(rig.view.calls.last(), QStringLiteral("sampleLogged -1"));
        QCOMPARE(rig.session->buffer().samplesLogged(), 1);
        // The lock is taken at Start, beside the buffer file.
        QVERIFY(QFileInfo::exists(rig.dir.filePath(QString::fromLatin1(kBufferLockFileName))));

        rig.view.calls.clear();
        rig.session->STOP_ACQUISITION();
        QCOMPARE(rig.view.calls, QStringList({"runCommands 0", "stopGauge", "portMenus 1"}));
        QVERIFY(!rig.session->sampleTimer().isActive());
    }

    void theTickThatFillsTheBufferEndsTheRunAfterItsMessage()
    {
        SessionRig rig;
        SampleBuffer &buffer = rig.session->bufferForTest();
        buffer.BLOCK_COUNT = kBufferBlocks - 1;
        buffer.BLOCK_POS = kBlockRecords;  // one sample short of full
        rig.session->START_ACQUISITION();
        rig.view.calls.clear();
        rig.dialogs.whileOpen = [&] { rig.view.calls << QStringLiteral("box"); };
        rig.logOne();

        QVERIFY(rig.session->buffer().BUFFER_FULL);
        QVERIFY(!rig.session->run().RUNNING);
        QCOMPARE(rig.dialogs.texts(), QStringList({QString::fromLatin1(kBufferFullMessage)}));
        // The run's end is reported with the sample that ended it, after everything else of the tick.
        const QStringList &calls = rig.view.calls;
        QCOMPARE(calls.last(), QStringLiteral("sampleLogged %1").arg(int(RunEnd::BufferFull)));
        // The rules' order: the run stopped, the bar's pointer at 0, the message, then the menus back.
        const qsizetype stopped = calls.indexOf(QStringLiteral("runCommands 0"));
        const qsizetype bar = calls.indexOf(QStringLiteral("memoryBar 0"));
        const qsizetype box = calls.indexOf(QStringLiteral("box"));
        const qsizetype menus = calls.indexOf(QStringLiteral("portMenus 1"));
        QVERIFY(stopped >= 0 && stopped < bar);
        QVERIFY(bar < box);
        QVERIFY(box < menus);
    }

    void clearMemoryAsksThenEmptiesInOrder_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("yes") << MessageAnswer::Yes;
        QTest::newRow("no") << MessageAnswer::No;
    }
    void clearMemoryAsksThenEmptiesInOrder()
    {
        QFETCH(MessageAnswer, answer);
        SessionRig rig;
        rig.session->START_ACQUISITION();
        rig.logOne();
        rig.session->textNames().TEXT_FILE_NAME = QStringLiteral("log.txt");
        rig.view.calls.clear();
        rig.dialogs.answers = {answer};

        rig.session->CLEAR_MEMORY();
        QCOMPARE(rig.dialogs.messages.size(), 1);
        // The question says what Yes would lose, with No the default.
        QCOMPARE(rig.dialogs.messages[0].defaultAnswer, MessageAnswer::No);
        QCOMPARE(rig.dialogs.messages[0].unattendedAnswer, MessageAnswer::No);
        if (answer == MessageAnswer::No) {
            QVERIFY(rig.view.calls.isEmpty());
            QCOMPARE(rig.session->buffer().samplesLogged(), 1);
            return;
        }
        QCOMPARE(rig.view.calls,
                 QStringList({"hideReading", QStringLiteral("caption ") + kProgramCaption, "logWindow clear=1 text=0",
                              "memoryBar 100", "clearGraph", "alarmsCleared"}));
        QCOMPARE(rig.session->buffer().samplesLogged(), 0);
        QVERIFY(rig.session->textNames().TEXT_FILE_NAME.isEmpty());
        QVERIFY(rig.session->run().RUNNING);  // a run goes on into the emptied buffer
    }

    void aSessionWithoutABufferNeverFillsOneNorLocks()
    {
        SessionRig rig(false);
        QVERIFY(rig.session->takeBuffer().ok);
        rig.session->START_ACQUISITION();
        for (int i = 0; i < 3; ++i)
            rig.logOne();
        QCOMPARE(rig.view.calls.count(QStringLiteral("sampleLogged -1")), 3);
        QCOMPARE(rig.session->buffer().samplesLogged(), 0);
        const BufferWrite whole = rig.session->writeWholeBuffer();
        QVERIFY(whole.written.ok && whole.rewriteNotice.isEmpty());
        QVERIFY(QDir(rig.dir.path()).isEmpty());
    }

    // The samples' alarms in the list and as reports, between the plot and sampleLogged; the worst
    // value kept; the end of the run ending the alarm at its last sample.
    void alarmsAreCheckedOnEachLoggedSample()
    {
        SessionRig rig;
        AlarmLimits limits;
        limits.functions[indexOf(FuncIndex::DcVolts)] = makeFunctionLimits("1.5", "", "100m").value;
        rig.session->setLimits(limits);
        rig.session->START_ACQUISITION();
        rig.view.calls.clear();
        for (const char *digits : {"1.234", "1.600", "1.800", "1.450", "1.400", "1.700"})
            rig.logOne(QString::fromLatin1(digits));
        const QStringList alarmCalls = rig.view.calls.filter(QStringLiteral("alarm"));
        QCOMPARE(alarmCalls, QStringList({"alarmStarted 0 1.5", "alarmEnded 1.8", "alarmStarted 0 1.5"}));
        const qsizetype started = rig.view.calls.indexOf(QStringLiteral("alarmStarted 0 1.5"));
        QCOMPARE(rig.view.calls.at(started - 1), QStringLiteral("plot"));
        QCOMPARE(rig.view.calls.at(started + 1), QStringLiteral("sampleLogged -1"));

        QCOMPARE(rig.session->alarms().size(), 2);
        const AlarmRecord &first = rig.session->alarms().first();
        QCOMPARE(first.worstValue, 1.8);
        QCOMPARE(first.worst.record.bytes[2], std::uint8_t(2));  // stamped 12:00:02, the third sample
        QCOMPARE(first.end->record.bytes[2], std::uint8_t(4));   // back at 1.400, the hysteresis passed
        QCOMPARE(first.unit, QStringLiteral("V"));
        QVERIFY(rig.session->inAlarm());

        rig.view.calls.clear();
        rig.session->STOP_ACQUISITION();
        QVERIFY(rig.view.calls.contains(QStringLiteral("alarmEnded 1.7")));
        QVERIFY(!rig.session->inAlarm());
        QCOMPARE(rig.session->alarms().last().end->record.bytes[2], std::uint8_t(5));
    }

    // The alarm is over with the run it stopped, at its first sample, and is told only as started: the
    // end of the run does not close it again, so a front end keeps telling it. The sample says why the
    // run ended.
    void anAlarmThatStopsTheRunStopsItAsStopDoes()
    {
        SessionRig rig;
        AlarmLimits limits;
        limits.functions[indexOf(FuncIndex::DcVolts)] = makeFunctionLimits("", "1.5", "").value;
        limits.functions[indexOf(FuncIndex::DcVolts)].stopRun = true;
        rig.session->setLimits(limits);
        rig.session->START_ACQUISITION();
        rig.logOne(QStringLiteral("1.600"));
        rig.view.calls.clear();
        rig.logOne(QStringLiteral("1.200"));
        QVERIFY(!rig.session->run().RUNNING);
        QCOMPARE(rig.view.calls.filter(QStringLiteral("alarm")), QStringList({"alarmStarted 1 1.5"}));
        QVERIFY(rig.view.calls.indexOf(QStringLiteral("alarmStarted 1 1.5"))
                < rig.view.calls.indexOf(QStringLiteral("runCommands 0")));
        QCOMPARE(rig.view.calls.last(), QStringLiteral("sampleLogged %1").arg(int(RunEnd::LimitAlarm)));
        QCOMPARE(rig.session->buffer().samplesLogged(), 2);  // the samples kept
        QVERIFY(!rig.session->inAlarm());
        const AlarmRecord &alarm = rig.session->alarms().last();
        QVERIFY(alarm.stoppedRun);
        QVERIFY(alarm.end && alarm.end->record == alarm.start.record);
        QCOMPARE(alarm.start.record.bytes[2], std::uint8_t(1));

        // Started again still beyond the limit, it stops again at once: a new alarm, not the old one.
        rig.view.calls.clear();
        rig.session->START_ACQUISITION();
        rig.logOne(QStringLiteral("1.100"));
        QVERIFY(!rig.session->run().RUNNING);
        QCOMPARE(rig.view.calls.filter(QStringLiteral("alarm")), QStringList({"alarmStarted 1 1.5"}));
        QCOMPARE(rig.session->alarms().size(), 2);
    }

    void aQuestionOpenAtTheEndFindsTheProgramEnding()
    {
        SessionRig rig;
        rig.session->START_ACQUISITION();
        rig.logOne();
        rig.dialogs.answers = {MessageAnswer::Yes};
        rig.dialogs.whileOpen = [&] { rig.session->beginEnding(); };
        rig.view.calls.clear();
        rig.session->CLEAR_MEMORY();
        QVERIFY(rig.view.calls.isEmpty());
        QCOMPARE(rig.session->buffer().samplesLogged(), 1);
    }
};

QTEST_GUILESS_MAIN(LoggingSessionTest)
#include "logging_session_test.moc"
