#pragma once
// One logging session: the run of one meter from Start to Stop and the samples it logged, for every
// front end. It owns the run state, the frame and the Reading, the sampling schedule and its timer,
// the sample buffer with its file and lock, the unsaved-samples count and the acquisition; a front end
// makes one, calls its commands and shows what it is told through SessionView.
#include "datalog/buffer_lock.h"
#include "datalog/data_log_view.h"
#include "datalog/sample_buffer.h"
#include "datalog/sample_schedule.h"
#include "datalog/text_export.h"
#include "datalog/unsaved_samples.h"
#include "meter/acquisition.h"
#include "meter/meter_frame.h"
#include "meter/reading.h"
#include "meter/run_state.h"
#include "session/alarm_command.h"
#include "session/alarm_limits.h"
#include "session/limit_crossing.h"
#include "session/run_journal.h"
#include "session/session_view.h"
#include "session/watchdog_held_dialogs.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <memory>

namespace vantrel {

class Clock;
class SerialLink;

struct RecoveryReport {
    qint64 recovered = 0;  // samples taken up into the buffer
    qint64 lost = 0;       // samples of the run that could not be had
    QString text;          // what was asked or said of it; "" when no run was left behind
};

struct SessionSetup {
    QString bufferFile;     // BUFFER.SWP with its lock beside it; "" for none (the samples are the front end's)
    bool livePage = false;  // keep the data log's live page, for a front end that shows it
};

class LoggingSession final : public QObject, private RunSteps, private AlarmCommandReport {
    Q_OBJECT
public:
    // Messages go through `dialogs`; the ones the session asks while a run may be on hold the watchdog.
    LoggingSession(const SessionSetup &setup, SerialLink &link, Dialogs &dialogs, const Clock &clock, SessionView &view,
                   QObject *parent);
    ~LoggingSession() override;

    void START_ACQUISITION();
    void STOP_ACQUISITION();
    // CLEAR_MEMORY: asks, then empties the buffer, the log and the graph in the rules' order, and the
    // alarms after them. A run goes on into the emptied buffer.
    void CLEAR_MEMORY();
    void choosePort(int comPort) { run_.COM_PORT = static_cast<std::int16_t>(comPort); }
    void chooseRate(int periodMs);
    LogWindowUpdate pageUp();
    LogWindowUpdate pageDown();
    // The memory bar as the buffer and the period stand now.
    void showTimeRemaining();

    // Start-up, before anything can write over the samples: a run that the last copy left behind (a
    // crash, a kill, a power cut) is offered back. Only the copy that holds the buffer's lock takes it
    // up, and it holds the lock from then on; a run of a copy logging there now is never touched.
    // With `ask` the question goes through the dialogs, Yes the default; without, the run is taken up.
    // Yes leaves the buffer as a Stop would, with every recovered sample unsaved; No gives them up.
    RecoveryReport recoverRun(bool ask);

    // A front end without a window takes the buffer before it starts: the lock, then the file opened,
    // so that a wrong name is told at once and not a thousand samples later. A lock held from elsewhere
    // (BufferLock::foreignHolder) is taken over only with takeOverForeignLock; the value then says whose
    // it was, and is empty when no lock was taken over.
    OutcomeOf<QString> takeBuffer(bool takeOverForeignLock = false);
    // The last claim of the buffer failed on such a lock.
    bool bufferLockedElsewhere() const { return bufferLock_ && bufferLock_->foreignHolder().has_value(); }
    // Every logged sample into the file and the file cut after them (see writeWholeLog).
    BufferWrite writeWholeBuffer();

    // The end of the program begins: from now on a question that returns finds the program ending.
    // Then shutDown closes the port and stops every timer, asking nothing.
    void beginEnding() { ending_ = true; }
    bool isEnding() const { return ending_; }
    void shutDown();

    // A question whose Yes may lose samples: the count it gives is the one Yes would lose, also while
    // the run logs on under it.
    MessageRequest losingQuestion(const QString &text) const;
    // A write of the whole log succeeded: every sample up to now counts as saved.
    // A save that holds the first `samples` samples of the log succeeded.
    void markSaved(qint64 samples) { unsaved_.markSaved(samples); }

    // The names of the text file Save writes and of the CSV file chosen last; Clear memory forgets them.
    TextExportNames &textNames() { return textNames_; }
    TextExportNames &csvNames() { return csvNames_; }

    // The limits every logged sample is checked against; an alarm they no longer hold ends at the next
    // sample. Each alarm of the program's life is kept in alarms(), the last one open while it lasts.
    void setLimits(const AlarmLimits &limits) { limits_ = limits; }
    const AlarmLimits &limits() const { return limits_; }
    const QList<AlarmRecord> &alarms() const { return alarms_; }
    bool inAlarm() const { return alarmState_.side.has_value(); }

    Dialogs &dialogs() { return heldDialogs_; }  // what a front end's own boxes go through
    const RunState &run() const { return run_; }
    const Reading &reading() const { return reading_; }
    const MeterFrame &frame() const { return frame_; }
    const SampleBuffer &buffer() const { return buffer_; }
    double samplePeriodMs() const { return sampling_.SAMPLE_PERIOD_MS; }
    AcquisitionControl &acquisition() { return *acquisition_; }
    const QTimer &sampleTimer() const { return sampleTimer_; }

    // SAMPLE_TIMER's tick, as its timeout runs it; tests call it without waiting for the timer.
    void SAMPLE_TIMER_Timer();
signals:
    // A sample's record is in the buffer and its file; `samples` is how many the buffer holds now.
    // What a test build of the program reports, so that a test knows what a kill must not lose.
    void sampleKept(const vantrel::LoggedSample &sample, qint64 samples);

public:
    // Tests only: lets a test bring the buffer near its end without logging 432,000 samples.
    SampleBuffer &bufferForTest() { return buffer_; }
    RunJournal *journal() { return journal_.get(); }
    // Benchmarks only: the run logs without its record beside the buffer, the yardstick of its cost.
    void dropJournalForBench() { journal_.reset(); }

private:
    void showRunCommands(bool running) override { view_.showRunCommands(running); }
    void showPortMenus(bool enabled) override { view_.showPortMenus(enabled); }
    bool bufferFull() const override { return keepsBuffer_ && buffer_.BUFFER_FULL; }
    Outcome claimBuffer() override;
    void startSampler() override;
    void stopSampler() override;
    void stopGauge() override { view_.stopGauge(); }
    void restartGraph() override { view_.restartGraph(); }
    void showReading() override { view_.showReading(); }
    void showLinkNoise(bool noisy) override { view_.showLinkNoise(noisy); }
    void runEnded(RunEnd why) override { view_.runEnded(why); }
    void applyMemoryBar(const MemoryBarUpdate &update);
    void alarmCommandTrouble(const QString &text) override { view_.showAlarmCommandTrouble(text); }
    // True when an alarm of the sample stopped the run.
    bool checkLimits(const LoggedSample &sample);
    void endAlarm(const LoggedSample &last);
    // This copy holds the buffer's lock, so the record of the run beside it is its own to write.
    bool holdsBuffer() const;
    void plotTakenUpRun();
    // What a checkpoint of the record of the run has to tell: the journal's notice, and a failure to keep
    // the record, which is told once a run. Its caller shows them: the sample tick once it is done
    // (tellAfterTick), anyone else at once (tell).
    [[nodiscard]] QList<MessageRequest> keepJournal(const Outcome &kept);
    void tell(const QList<MessageRequest> &told);
    // Shows what a tick had to tell while the run goes on, after everything of the tick was applied.
    void tellAfterTick(const QList<MessageRequest> &told);

    SessionView &view_;
    Dialogs &dialogs_;
    const Clock &clock_;
    const bool keepsBuffer_;
    const bool livePage_;
    RunState run_;
    MeterFrame frame_;
    Reading reading_;
    SamplingState sampling_;
    SampleSchedule schedule_;
    SampleBuffer buffer_;
    std::unique_ptr<BufferLock> bufferLock_;
    std::unique_ptr<RunJournal> journal_;  // with a buffer file
    bool journalWarned_ = false;
    DataLogView logView_;
    UnsavedSamples unsaved_;
    TextExportNames textNames_;
    TextExportNames csvNames_;
    QString memoryBarTooltip_;  // what the memory bar was last told
    QTimer sampleTimer_;
    AcquisitionControl *acquisition_;
    WatchdogHeldDialogs heldDialogs_;
    bool ending_ = false;
    AlarmLimits limits_;
    LimitState alarmState_;
    QList<AlarmRecord> alarms_;
    AlarmCommand alarmCommand_;
    std::optional<LoggedSample> lastSample_;  // the last one logged in this run
};

}  // namespace vantrel
