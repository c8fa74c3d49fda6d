#include "meter/acquisition.h"

#include "meter/decode_reading.h"
#include "meter/frame_search.h"
#include "meter/run_messages.h"
#include "meter/serial_link.h"

namespace vantrel {

namespace {

template <typename F, typename... Args> auto call(const F &hook, Args &&...args)
{
    using R = decltype(hook(std::forward<Args>(args)...));
    if (!hook)
        return R();
    return hook(std::forward<Args>(args)...);
}

}  // namespace

AcquisitionControl::AcquisitionControl(RunState &run, MeterFrame &frame, Reading &reading, SerialLink &link,
                                       Dialogs &dialogs, AcquisitionHooks hooks, QObject *parent)
    : QObject(parent), run_(run), frame_(frame), reading_(reading), link_(link), dialogs_(dialogs),
      hooks_(std::move(hooks)), watchdog_(this)
{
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

    if (call(hooks_.bufferFull)) {
        finishRun(kFullAtStartEnding, notice(QString::fromLatin1(kBufferFullMessage)));
        return;
    }

    // Two copies logging into one buffer file would overwrite each other's blocks.
    const QString refused = call(hooks_.claimBuffer);
    if (!refused.isEmpty()) {
        dialogs_.message(notice(refused, MessageIcon::Exclamation));
        return;
    }

    run_.RUNNING = true;
    call(hooks_.setRunCommands, true);
    run_.NEW_READING = false;
    frame_.resetFlags();

    link_.setThreshold(kFirstThreshold);
    link_.discardInput();
    link_.setPortNumber(run_.COM_PORT);
    const bool opened = link_.setSettings(kPortSettings) && (link_.isOpen() || link_.open());
    if (!opened) {
        // Whatever got as far as the port is put back as Stop leaves it, so a refused start holds nothing.
        finishRun(kStopEnding);
        dialogs_.message(notice(cannotOpenComText(run_.COM_PORT), MessageIcon::Exclamation, link_.lastErrorDetail()));
        return;
    }
    link_.setRetryWhileLost(true);

    armWatchdog();
    call(hooks_.stopGauge);
    call(hooks_.startSampler);
    call(hooks_.restartGraph);
    call(hooks_.setPortMenusEnabled, false);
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

void AcquisitionControl::shutDown()
{
    finishRun(kExitEnding);
}

void AcquisitionControl::finishRun(RunEnding ending, const std::optional<MessageRequest> &message)
{
    if (ending.toIdle) {
        run_.RUNNING = false;
        call(hooks_.setRunCommands, false);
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
    call(hooks_.stopGauge);
    call(hooks_.stopSampler);
    if (message)
        dialogs_.message(*message);
    if (ending.toIdle)
        call(hooks_.setPortMenusEnabled, true);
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
    if (found.accepted) {
        run_.NEW_READING = true;
        if (DECODE_READING(frame_, reading_, run_).relGuard) {
            STOP_ACQUISITION();
            dialogs_.message(warning(QString::fromLatin1(kRelWarningText)));
        }
        call(hooks_.showReading);
    }
    link_.discardInput();
    if (link_.threshold() != found.newThreshold)
        link_.setThreshold(found.newThreshold);
}

void AcquisitionControl::onWatchdog()
{
    holdWatchdog();
    const MessageAnswer answer =
        dialogs_.message(warning(QStringLiteral("No data for more than 10sec, Continue?"), MessageButtons::YesNo));
    releaseWatchdog();
    if (answer != MessageAnswer::Yes)
        endRun();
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
