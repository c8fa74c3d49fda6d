#include "session/logging_session.h"

#include "datalog/block_source.h"
#include "datalog/run_recovery.h"
#include "datalog/sample_tick.h"
#include "datalog/time_remaining.h"
#include "meter/serial_link.h"
#include "platform/clock.h"

#include <cerrno>

namespace vantrel {

LoggingSession::LoggingSession(const SessionSetup &setup, SerialLink &link, Dialogs &dialogs, const Clock &clock,
                               SessionView &view, QObject *parent)
    : QObject(parent), view_(view), dialogs_(dialogs), clock_(clock), keepsBuffer_(!setup.bufferFile.isEmpty()),
      livePage_(setup.livePage), schedule_(sampling_, clock),
      bufferLock_(keepsBuffer_ ? BufferLock::besideFile(setup.bufferFile) : nullptr), sampleTimer_(this),
      acquisition_(new AcquisitionControl(run_, frame_, reading_, link, dialogs, *this, this)),
      heldDialogs_(dialogs, *acquisition_), alarmCommand_(*this, this)
{
    buffer_.filePath = setup.bufferFile;
    if (keepsBuffer_)
        journal_ = std::make_unique<RunJournal>(setup.bufferFile);
    sampleTimer_.setObjectName(QStringLiteral("SAMPLE_TIMER"));
    sampleTimer_.setTimerType(Qt::PreciseTimer);
    sampleTimer_.setInterval(int(sampling_.SAMPLE_PERIOD_MS));
    connect(&sampleTimer_, &QTimer::timeout, this, &LoggingSession::SAMPLE_TIMER_Timer);
}

LoggingSession::~LoggingSession()
{
    // Only an orderly end gets here; a run cut off by a crash or a kill keeps its record as it was.
    if (holdsBuffer())
        (void)journal_->endRun(buffer_, int(sampling_.SAMPLE_PERIOD_MS));
}

void LoggingSession::START_ACQUISITION()
{
    acquisition_->START_ACQUISITION();
}

void LoggingSession::STOP_ACQUISITION()
{
    acquisition_->STOP_ACQUISITION();
}

void LoggingSession::shutDown()
{
    ending_ = true;
    acquisition_->shutDown();
    // The program's own exit: what the buffer holds is not to be offered at the next start.
    if (holdsBuffer())
        (void)journal_->endRun(buffer_, int(sampling_.SAMPLE_PERIOD_MS));
}

bool LoggingSession::holdsBuffer() const
{
    return journal_ && bufferLock_ && bufferLock_->isLocked();
}

Outcome LoggingSession::claimBuffer()
{
    if (!bufferLock_)
        return Outcome::success();
    const Outcome lock = bufferLock_->tryLock();
    if (lock.ok || !bufferLock_->foreignHolder())
        return lock;
    // Nothing here can tell whether that copy still logs, so the user decides, and No is the default:
    // two copies in one buffer overwrite each other's samples.
    MessageRequest ask = question(lock.message + QStringLiteral(" ") + QString::fromLatin1(kTakeOverLockQuestion));
    ask.icon = MessageIcon::Exclamation;
    ask.defaultAnswer = MessageAnswer::No;
    if (dialogs_.message(ask) != MessageAnswer::Yes)
        return Outcome::failure(QString());
    return bufferLock_->takeOver();
}

RecoveryReport LoggingSession::recoverRun(bool ask)
{
    RecoveryReport report;
    if (!journal_ || buffer_.samplesLogged() > 0)
        return report;
    // A look first: the lock is taken only when there is something to take up.
    if (!planRecovery(readRunFiles(buffer_.filePath).record, nullptr).leftBehind)
        return report;
    if (const Outcome claimed = claimBuffer(); !claimed.ok) {
        // Another copy logs there, or the user left a foreign lock alone: the run is not this copy's.
        if (bufferLock_->heldByLiveCopy() || bufferLock_->foreignHolder() || claimed.message.isEmpty())
            return report;
        // No lock can be made (a full disk, a size limit): nobody holds the run, but this copy cannot
        // take it up without the lock. Its samples stay in the file, which nothing here writes to; the
        // user learns it now, and not from Start's message alone, which says nothing of the run.
        const RunFiles files = readRunFiles(buffer_.filePath);
        const RunRecovery plan = planRecovery(files.record, files.haveBuffer ? &files.bufferBytes : nullptr);
        if (plan.recovered == 0)
            return report;  // nothing to lose: told once the lock can be made
        const int error = bufferLock_->noLockError();
        report.text = recoveryPutOff(plan, files.bufferBytes, buffer_.filePath, claimed.message,
                                     error == ENOSPC || error == EDQUOT);
        heldDialogs_.message(notice(report.text, MessageIcon::Exclamation));
        return report;
    }
    journal_->removeLeftOvers();
    const RunFiles files = readRunFiles(buffer_.filePath);
    const RunRecovery plan = planRecovery(files.record, files.haveBuffer ? &files.bufferBytes : nullptr);
    const int periodMs = int(sampling_.SAMPLE_PERIOD_MS);
    if (!plan.leftBehind)
        return report;
    report.lost = plan.lost;
    if (plan.recovered == 0) {
        if (plan.lost == 0) {
            // Nothing was there to take up. A record that cannot be kept is told at Start, when samples
            // come to depend on it.
            (void)journal_->endRun(buffer_, periodMs);
            return report;
        }
        report.text = plan.lost == 1
                          ? QStringLiteral("The 1 sample of the last run could not be recovered: %1.").arg(plan.problem)
                          : QStringLiteral("None of the %1 samples of the last run could be recovered: %2.")
                                .arg(plan.lost)
                                .arg(plan.problem);
        heldDialogs_.message(notice(report.text, MessageIcon::Exclamation));
        tell(keepJournal(journal_->endRun(buffer_, periodMs)));  // told once, not at every start
        return report;
    }
    report.text = ask ? recoveryQuestion(plan, files.bufferBytes) : recoveryTakenUp(plan, files.bufferBytes);
    if (ask) {
        MessageRequest request = question(report.text);
        request.informative = recoveryShortfall(plan);
        request.unattendedAnswer = MessageAnswer::Yes;  // No gives the samples up
        if (heldDialogs_.message(request) != MessageAnswer::Yes) {
            report.lost += plan.recovered;
            tell(keepJournal(journal_->endRun(buffer_, periodMs)));
            return report;
        }
    } else if (const QString shortfall = recoveryShortfall(plan); !shortfall.isEmpty()) {
        report.text += u' ' + shortfall;
    }

    restoreBuffer(buffer_, plan, files.bufferBytes);
    report.recovered = plan.recovered;
    // What lies past the taken records is not consistent with them: the run goes on over it.
    if (buffer_.file.open(buffer_.filePath).ok)
        (void)buffer_.file.truncate(plan.taken * kRecordBytes);
    unsaved_.reset();  // none of them is in a saved file
    tell(keepJournal(journal_->stopRun(buffer_, periodMs)));
    view_.showLogWindow(showTakenUpRun(logView_, buffer_));
    plotTakenUpRun();
    showTimeRemaining();
    return report;
}

// The graph as it stood at the end of the run taken up: its samples plotted again, oldest first, so that
// a change of function restarts it where the run did.
void LoggingSession::plotTakenUpRun()
{
    view_.restartGraph();
    const auto plot = [this](qint64 first, const SampleRecord *records, int count) {
        for (int i = 0; i < count; ++i) {
            Reading reading = readingOfRecord(records[i]);
            const SampleStamp stamp{recordSecondsOfDay(records[i]),
                                    {},
                                    buffer_.dates.dateOf(first + i),
                                    buffer_.dates.utcOffsetOf(first + i)};
            view_.plotSample(reading, run_, LoggedSample{records[i], stamp});
        }
        return Outcome::success();
    };
    (void)forEachLoggedBlock(buffer_, plot, [](qint64, qint64) { return Outcome::success(); });
}

OutcomeOf<QString> LoggingSession::takeBuffer(bool takeOverForeignLock)
{
    if (!keepsBuffer_)
        return OutcomeOf<QString>::success({});
    Outcome lock = bufferLock_->tryLock();
    QString tookOver;
    if (!lock.ok && takeOverForeignLock && bufferLock_->foreignHolder()) {
        tookOver = lock.message;
        lock = bufferLock_->takeOver();
    }
    if (!lock.ok)
        return OutcomeOf<QString>::failure(lock.message);
    if (const Outcome opened = buffer_.file.open(buffer_.filePath); !opened.ok)
        return OutcomeOf<QString>::failure(
            QStringLiteral("cannot open the buffer file %1: %2").arg(buffer_.filePath, opened.message));
    return OutcomeOf<QString>::success(tookOver);
}

BufferWrite LoggingSession::writeWholeBuffer()
{
    if (!keepsBuffer_)
        return {};
    const BufferWrite result = writeWholeLog(buffer_);
    // The run has ended: the record counts the records the file holds now.
    (void)journal_->endRun(buffer_, int(sampling_.SAMPLE_PERIOD_MS));
    return result;
}

void LoggingSession::startSampler()
{
    sampleTimer_.stop();
    sampleTimer_.start(schedule_.start());
    if (journal_) {
        journalWarned_ = false;
        tell(keepJournal(journal_->beginRun(buffer_, int(sampling_.SAMPLE_PERIOD_MS), clock_.localTime().date)));
    }
}

// The end of a run ends its alarm at its last sample: nothing is beyond a limit while nothing is logged.
void LoggingSession::stopSampler()
{
    sampleTimer_.stop();
    if (alarmState_.side && lastSample_ && !ending_)
        endAlarm(*lastSample_);
    lastSample_.reset();
    if (journal_ && journal_->isRunning()) {
        const int periodMs = int(sampling_.SAMPLE_PERIOD_MS);
        tell(keepJournal(ending_ ? journal_->endRun(buffer_, periodMs) : journal_->stopRun(buffer_, periodMs)));
    }
}

QList<MessageRequest> LoggingSession::keepJournal(const Outcome &kept)
{
    QList<MessageRequest> told;
    if (const QString notice = journal_->takeNotice(); !notice.isEmpty())
        told << vantrel::notice(notice, MessageIcon::Information);
    if (!kept.ok && !journalWarned_ && !ending_) {
        journalWarned_ = true;
        told << notice(journalFailedMessage(journal_->path(), kept.message), MessageIcon::Exclamation);
    }
    return told;
}

void LoggingSession::tell(const QList<MessageRequest> &told)
{
    for (const MessageRequest &request : told)
        heldDialogs_.message(request);
}

void LoggingSession::tellAfterTick(const QList<MessageRequest> &told)
{
    if (told.isEmpty() || ending_)
        return;
    // A box waits in a loop of its own, inside this tick. The toolkit does not run a timer again while
    // its own timeout is still being handled, so SAMPLE_TIMER would wait with the box, for as long as
    // nobody answers it, and the samples of that time would never be logged. Started afresh, the timer
    // is a new one to the toolkit and goes on ticking while the box is open.
    if (sampleTimer_.isActive())
        sampleTimer_.start();
    tell(told);
}

void LoggingSession::chooseRate(int periodMs)
{
    sampling_.SAMPLE_PERIOD_MS = periodMs;
    showTimeRemaining();
}

void LoggingSession::showTimeRemaining()
{
    applyMemoryBar(SHOW_TIME_REMAINING(buffer_.BLOCK_COUNT, buffer_.BLOCK_POS, buffer_.BUFFER_FULL,
                                       sampling_.SAMPLE_PERIOD_MS, memoryBarTooltip_));
}

void LoggingSession::applyMemoryBar(const MemoryBarUpdate &update)
{
    if (!update.changed)
        return;
    memoryBarTooltip_ = update.tooltip;
    view_.showMemoryBar(update);
}

LogWindowUpdate LoggingSession::pageUp()
{
    return PAGE_UP(logView_, buffer_);
}

LogWindowUpdate LoggingSession::pageDown()
{
    return PAGE_DOWN(logView_, buffer_);
}

void LoggingSession::SAMPLE_TIMER_Timer()
{
    if (ending_)
        return;
    const int blocksBefore = buffer_.BLOCK_COUNT;
    // What is to be told while the run goes on waits for the end of the tick (tellAfterTick).
    QList<MessageRequest> toldLater;
    const SampleTickResult tick =
        sampleTick(schedule_, {livePage_ ? &logView_ : nullptr, keepsBuffer_ ? &buffer_ : nullptr}, run_, reading_,
                   {sampling_.SAMPLE_PERIOD_MS, memoryBarTooltip_});
    // Before anything of the tick is applied: a full buffer ends the run below, and the record must
    // count this sample before it says the run ended.
    if (tick.sample && journal_ && journal_->isRunning()) {
        const auto &dates = buffer_.dates.entries();
        const bool newDate = !dates.empty() && dates.back().sample == buffer_.samplesLogged() - 1;
        toldLater += keepJournal(journal_->sampleLogged(buffer_, int(sampling_.SAMPLE_PERIOD_MS),
                                                        buffer_.BLOCK_COUNT != blocksBefore, newDate));
    }
    if (tick.restartTimerMs) {
        sampleTimer_.stop();
        sampleTimer_.start(*tick.restartTimerMs);
    }
    if (tick.logWindow)
        view_.showLogWindow(*tick.logWindow);
    if (tick.endRun)
        acquisition_->endRunForFullBuffer();
    applyMemoryBar(tick.fullMemoryBar);
    if (tick.bufferFullMessage)
        heldDialogs_.message(*tick.bufferFullMessage);
    if (tick.endRun)
        view_.showPortMenus(true);  // the rules bring the menus back after their message
    applyMemoryBar(tick.memoryBar);
    if (tick.plot)
        view_.plotSample(reading_, run_, tick.sample);
    if (tick.rewriteNotice)
        toldLater << *tick.rewriteNotice;
    if (tick.stopRun)
        STOP_ACQUISITION();
    if (tick.writeFailedMessage)
        heldDialogs_.message(*tick.writeFailedMessage);
    if (tick.sample && !ending_) {
        // A sample that ended the run is logged after its end, which closed any alarm.
        const bool stoppedByAlarm = run_.RUNNING && checkLimits(*tick.sample);
        std::optional<RunEnd> ended;
        if (tick.stopRun)
            ended = RunEnd::WriteFailed;
        else if (tick.endRun)
            ended = RunEnd::BufferFull;
        else if (stoppedByAlarm)
            ended = RunEnd::LimitAlarm;
        view_.sampleLogged(*tick.sample, ended);
    }
    if (tick.sample && keepsBuffer_)
        emit sampleKept(*tick.sample, buffer_.samplesLogged());
    tellAfterTick(toldLater);
}

// Each logged sample, not each frame: an alarm then begins and ends at samples of the log, its worst
// value is one the log holds, and a reading that flickers at the limit starts at most one alarm a
// sampling period, so a command it runs cannot be started faster than the log is written.
bool LoggingSession::checkLimits(const LoggedSample &sample)
{
    lastSample_ = sample;
    const LimitInput input = limitInput(reading_);
    const LimitCrossing crossing = crossLimits(alarmState_, limits_, input);
    if (crossing.ended)
        endAlarm(sample);
    alarmState_ = crossing.next;
    if (crossing.started) {
        AlarmRecord alarm;
        alarm.function = input.function;
        alarm.side = *crossing.started;
        const FunctionLimits &own = limits_.of(input.function);
        alarm.limit = alarm.side == AlarmSide::High ? *own.high : *own.low;
        alarm.unit = reading_.BASE_UNIT;
        alarm.start = alarm.worst = sample;
        alarm.worstValue = *input.value;
        // An alarm that stops the run is over with it, at this very sample: the end of the run must not
        // close it again, and its front end tells it until the user has seen it, not until the stop.
        if (own.stopRun) {
            alarm.stoppedRun = true;
            alarm.end = sample;
            alarmState_ = {};
        }
        alarms_.append(alarm);
        view_.alarmStarted(alarms_.last());
        alarmCommand_.start(own.command, alarms_.last());
        if (own.stopRun) {
            STOP_ACQUISITION();
            return true;
        }
    } else if (alarmState_.side && input.value) {
        AlarmRecord &alarm = alarms_.last();
        const bool worse =
            alarm.side == AlarmSide::High ? *input.value > alarm.worstValue : *input.value < alarm.worstValue;
        if (worse) {
            alarm.worst = sample;
            alarm.worstValue = *input.value;
        }
    }
    return false;
}

void LoggingSession::endAlarm(const LoggedSample &last)
{
    alarmState_ = {};
    AlarmRecord &alarm = alarms_.last();
    alarm.end = last;
    view_.alarmEnded(alarm);
}

MessageRequest LoggingSession::losingQuestion(const QString &text) const
{
    MessageRequest request = question(text);
    // The run goes on logging while the box waits for an answer: the count it gives must be the one
    // that Yes would lose, not the one there was when it opened.
    request.update = [this] {
        const LossWarning warning = lossWarning(unsaved_, buffer_);
        return MessageUpdate{warning.informative, warning.defaultNo ? MessageAnswer::No : MessageAnswer::Yes};
    };
    const MessageUpdate now = request.update();
    request.informative = now.informative;
    request.defaultAnswer = now.defaultAnswer;
    return request;
}

void LoggingSession::CLEAR_MEMORY()
{
    const MessageAnswer answer = heldDialogs_.message(losingQuestion(QString::fromLatin1(kClearQuestion)));
    if (answer != MessageAnswer::Yes || ending_)  // the program may have been ended while it asked
        return;
    unsaved_.reset();
    view_.hideReading();

    const LogWindowUpdate cleared = clearDataLog(logView_, buffer_, textNames_);
    if (holdsBuffer()) {
        // A run goes on into the emptied buffer as a new one; an idle clear leaves a record of nothing.
        const int periodMs = int(sampling_.SAMPLE_PERIOD_MS);
        tell(keepJournal(run_.RUNNING ? journal_->beginRun(buffer_, periodMs, clock_.localTime().date)
                                      : journal_->endRun(buffer_, periodMs)));
    }
    csvNames_ = {};
    view_.showLogFileName(QString::fromLatin1(kProgramCaption));
    acquisition_->clearMemory();

    view_.showLogWindow(cleared);  // the window emptied, both page buttons off
    showTimeRemaining();
    view_.clearGraph();
    // Each alarm was told at samples of the emptied log: the list goes with them, and a run that goes
    // on starts an alarm anew at its next sample beyond a limit.
    alarmState_ = {};
    alarms_.clear();
    view_.alarmsCleared();
}

}  // namespace vantrel
