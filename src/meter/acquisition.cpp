#include "meter/acquisition.h"

#include "meter/decode_reading.h"
#include "meter/frame_search.h"
#include "meter/run_messages.h"
#include "meter/serial_link.h"

namespace vantrel {

AcquisitionControl::AcquisitionControl(RunState &run, MeterFrame &frame, Reading &reading, SerialLink &link,
                                       Dialogs &dialogs, RunSteps &steps, QObject *parent)
    : QObject(parent), run_(run), frame_(frame), reading_(reading), link_(link), dialogs_(dialogs), steps_(steps),
      watchdog_(this), noiseWatch_(this)
{
    noiseWatch_.setSingleShot(true);
    noiseWatch_.setInterval(kNoiseMs);
    connect(&noiseWatch_, &QTimer::timeout, this, &AcquisitionControl::onNoiseWatch);
    watchdog_.setObjectName(QStringLiteral("UNLINK_TIMER"));
    watchdog_.setInterval(kWatchdogMs);
    connect(&watchdog_, &QTimer::timeout, this, &AcquisitionControl::onWatchdog);
    connect(&link_, &SerialLink::notified, this, &AcquisitionControl::onNotified);
}

void AcquisitionControl::START_ACQUISITION()
{
    RESET_MINMAX();
    if (run_.RUNNING)
        return;
    // Every start arms the relative-mode guard, also after a run the watchdog's No or a full buffer
    // ended (those leave STOPPED as they found it): otherwise relative readings could be logged unwarned.
    run_.STOPPED = true;

    if (steps_.bufferFull()) {
        finishRun(kFullAtStartEnding, notice(QString::fromLatin1(kBufferFullMessage)));
        return;
    }

    // Two copies logging into one buffer file would overwrite each other's blocks.
    if (const Outcome claimed = steps_.claimBuffer(); !claimed.ok) {
        if (!claimed.message.isEmpty())
            dialogs_.message(notice(claimed.message, MessageIcon::Exclamation));
        return;
    }

    run_.RUNNING = true;
    steps_.showRunCommands(true);
    run_.NEW_READING = false;
    frame_.resetFlags();

    link_.setThreshold(kFirstThreshold);
    link_.discardInput();
    link_.setPortNumber(run_.COM_PORT);
    // Settings the port refuses have no reason of the system's to give.
    const Outcome opened = !link_.setSettings(kPortSettings) ? Outcome::failure(QString())
                           : link_.isOpen()                  ? Outcome::success()
                                                             : link_.open();
    if (!opened.ok) {
        // Whatever got as far as the port is put back as Stop leaves it, so a refused start holds nothing.
        finishRun(kStopEnding);
        if (!link_.leftLockQuestion().isEmpty())
            offerLeftLockRemoval();
        else
            dialogs_.message(notice(cannotOpenComText(run_.COM_PORT), MessageIcon::Exclamation, opened.message));
        return;
    }
    link_.setRetryWhileLost(true);

    armWatchdog();
    bytesSinceFrame_ = false;
    noisy_ = false;
    noiseWatch_.start();
    steps_.stopGauge();
    steps_.startSampler();
    steps_.restartGraph();
    steps_.showPortMenus(false);
}

void AcquisitionControl::offerLeftLockRemoval()
{
    // The system's refusal stays the first line. No is the default, as for every lock the program asks
    // about; a later Start asks again.
    MessageRequest ask = question(cannotOpenComText(run_.COM_PORT) + u'\n' + link_.leftLockQuestion());
    ask.icon = MessageIcon::Exclamation;
    ask.defaultAnswer = MessageAnswer::No;
    if (dialogs_.message(ask) != MessageAnswer::Yes)
        return;
    if (const Outcome removed = link_.removeLeftLock(); !removed.ok) {
        dialogs_.message(notice(cannotOpenComText(run_.COM_PORT), MessageIcon::Exclamation, removed.message));
        return;
    }
    // As the user's next Start would: whatever stands in the way now is told as at any Start.
    START_ACQUISITION();
}

void AcquisitionControl::STOP_ACQUISITION()
{
    finishRun(kStopEnding);
    run_.STOPPED = true;
}

void AcquisitionControl::endRun()
{
    finishRun(kLostMeterEnding);
}

void AcquisitionControl::endRunForFullBuffer()
{
    finishRun(kFullBufferEnding);
}

void AcquisitionControl::shutDown()
{
    finishRun(kExitEnding);
}

void AcquisitionControl::finishRun(RunEnding ending, const std::optional<MessageRequest> &message)
{
    if (ending.toIdle) {
        run_.RUNNING = false;
        steps_.showRunCommands(false);
    }
    link_.setRetryWhileLost(false);
    if (ending.discardAfterClose) {
        if (link_.isOpen()) {
            link_.close();
            link_.discardInput();
        }
    } else {
        link_.close();  // closed already, it still forgets a device that was lost
    }
    if (ending.clearFrame)
        frame_.resetFlags();
    disarmWatchdog();
    noiseWatch_.stop();
    noisy_ = false;
    steps_.stopGauge();
    steps_.stopSampler();
    if (message)
        dialogs_.message(*message);
    if (ending.toIdle && !ending.menusLater)
        steps_.showPortMenus(true);
}

void AcquisitionControl::clearMemory()
{
    RESET_MINMAX();
    run_.NEW_READING = false;
    frame_.resetFlags();
    link_.setThreshold(kFirstThreshold);
    link_.discardInput();
    link_.setSettings(kPortSettings);
}

void AcquisitionControl::onNotified(bool dataReceived)
{
    if (!dataReceived)
        return;
    const QByteArray chunk = link_.readAll();
    if (run_.RUNNING)
        onChunk(chunk);
}

void AcquisitionControl::onChunk(const QByteArray &chunk)
{
    // Any byte at all, valid or not, proves the meter is there; but while a box or dialog is open the
    // watchdog stays disarmed, so that its question cannot open over that one.
    if (watchdogHolds_ == 0)
        armWatchdog();

    const FrameSearchResult found = vantrel::READ_FRAME(chunk, frame_, link_.threshold());
    if (!chunk.isEmpty())
        bytesSinceFrame_ = true;
    if (found.accepted) {
        bytesSinceFrame_ = false;
        noiseWatch_.start();
        if (noisy_) {
            noisy_ = false;
            steps_.showLinkNoise(false);
        }
        run_.NEW_READING = true;
        const bool relGuard = DECODE_READING(frame_, reading_, run_).relGuard;
        if (relGuard) {
            STOP_ACQUISITION();
            dialogs_.message(warning(QString::fromLatin1(kRelWarningText)));
        }
        steps_.showReading();
        if (relGuard)
            steps_.runEnded(RunEnd::RelativeMode);
    }
    link_.discardInput();
    if (link_.threshold() != found.newThreshold)
        link_.setThreshold(found.newThreshold);
}

void AcquisitionControl::onWatchdog()
{
    holdWatchdog();
    MessageRequest ask = warning(QString::fromLatin1(kNoDataQuestion), MessageButtons::YesNo);
    // No ends the run; Yes only waits on, and logs again once the meter is back.
    ask.unattendedAnswer = MessageAnswer::Yes;
    const MessageAnswer answer = dialogs_.message(ask);
    releaseWatchdog();
    if (answer != MessageAnswer::Yes) {
        endRun();
        steps_.runEnded(RunEnd::MeterLost);
    }
}

void AcquisitionControl::onNoiseWatch()
{
    // Bytes within the watchdog's period and none a frame; true silence is the watchdog's question.
    if (!run_.RUNNING || !bytesSinceFrame_ || !watchdog_.isActive() || noisy_) {
        if (run_.RUNNING)
            noiseWatch_.start();
        return;
    }
    noisy_ = true;
    steps_.showLinkNoise(true);
}

void AcquisitionControl::holdWatchdog()
{
    ++watchdogHolds_;
    disarmWatchdog();
}

void AcquisitionControl::releaseWatchdog()
{
    if (watchdogHolds_ > 0)
        --watchdogHolds_;
    if (watchdogHolds_ == 0 && run_.RUNNING)
        armWatchdog();
}

void AcquisitionControl::setWatchdogPeriodForTest(int ms)
{
    watchdog_.setInterval(ms);  // a watchdog that is armed counts the new period afresh
}

void AcquisitionControl::armWatchdog()
{
    watchdog_.start();  // an armed watchdog counts afresh from now
}

void AcquisitionControl::disarmWatchdog()
{
    watchdog_.stop();
}

}  // namespace vantrel
