#pragma once
// The life of an acquisition run: Start, Stop, the port's receive notification and the no-data watchdog.
// It owns the port's use and the watchdog; everything else a run starts and stops is RunSteps'.
#include "meter/meter_frame.h"
#include "meter/reading.h"
#include "meter/run_state.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "platform/dialogs.h"
#include "platform/outcome.h"

namespace vantrel {

class SerialLink;

// Why a run ended without Stop or exit: the front end may have more to do than show it.
enum class RunEnd {
    BufferFull,    // the last sample filled the buffer
    WriteFailed,   // a block could not be written into the buffer file
    RelativeMode,  // the first frame came in relative mode
    MeterLost,     // the watchdog's question was answered No
    LimitAlarm,    // an alarm of a function whose limits stop the run, as Stop does
};

// What a run starts and stops outside the port. The owner of the run implements every step.
class RunSteps {
public:
    virtual ~RunSteps() = default;
    virtual void showRunCommands(bool running) = 0;  // Start and Stop, menu items and buttons
    virtual void showPortMenus(bool enabled) = 0;    // the COM and RATE menus
    virtual bool bufferFull() const = 0;             // BUFFER_FULL
    // Takes the sample buffer for this copy of the program. Not ok: Start must not go on, for the reason
    // the message gives; an empty message when the user has already said No to a question about it.
    virtual Outcome claimBuffer() = 0;
    virtual void startSampler() = 0;  // SAMPLE_TIMER at 200 ms, INTERVAL_ADJUST and RESTART_SCHEDULE set
    virtual void stopSampler() = 0;
    virtual void stopGauge() = 0;     // ANALOG_TIMER stopped, period 200 ms
    virtual void restartGraph() = 0;  // clear the plot and reset the X axis as Start does
    virtual void showReading() = 0;   // SHOW_LCD, then SET_ANALOG, after each accepted frame
    // Bytes have arrived for kNoiseMs without one frame among them (true), or frames came back (false).
    virtual void showLinkNoise(bool noisy) = 0;
    // The run ended from within (relative mode, the watchdog's No), after its message.
    virtual void runEnded(RunEnd why) = 0;
};

class AcquisitionControl final : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchdogMs = 15000;
    static constexpr int kNoiseMs = 15000;
    static constexpr int kFirstThreshold = 9;
    static inline const QString kPortSettings = QStringLiteral("4800,n,8,1");

    AcquisitionControl(RunState &run, MeterFrame &frame, Reading &reading, SerialLink &link, Dialogs &dialogs,
                       RunSteps &steps, QObject *parent);

    void START_ACQUISITION();
    void STOP_ACQUISITION();
    void RESET_MINMAX() { run_.MINMAX_RESET = true; }
    // The run ends as the watchdog's No ends it: port closed, frame flags cleared, timers stopped,
    // STOPPED left as it is.
    void endRun();
    // A full buffer ends it the same way, but the COM and RATE menus stay off: the rules set the memory
    // bar and show their message first, and the owner enables the menus after it.
    void endRunForFullBuffer();
    // Exit confirmed: the port is closed and every timer stopped, nothing is asked.
    void shutDown();
    // CLEAR_MEMORY's part: MINMAX_RESET set, NEW_READING and the stored frame cleared, and the port's
    // input put back as at Start. A run goes on into the emptied buffer; the port is neither opened
    // nor closed.
    void clearMemory();

    // Another modal box or dialog is open: the watchdog waits, so that its own question cannot open over
    // that one, and counts its 15 s afresh once that one is closed.
    void holdWatchdog();
    void releaseWatchdog();

    const QTimer &UNLINK_TIMER() const { return watchdog_; }
    // Tests only: the program always waits the full 15 s.
    void setWatchdogPeriodForTest(int ms);
    void setNoisePeriodForTest(int ms) { noiseWatch_.setInterval(ms); }

private:
    // Start was refused by a lock file that a program left empty: on the user's Yes it is removed and
    // Start goes on as if pressed again.
    void offerLeftLockRemoval();
    void onNotified(bool dataReceived);
    void onChunk(const QByteArray &chunk);
    void onWatchdog();
    void onNoiseWatch();
    void armWatchdog();
    void disarmWatchdog();
    // Every way a run ends takes the same steps in the same order; these are where the rules differ.
    struct RunEnding {
        bool toIdle;             // RUNNING False, commands and the COM and RATE menus idle; not at exit
        bool discardAfterClose;  // an open port is closed, then its input dropped; else any port is closed
        bool clearFrame;         // the stored frame is cleared
        bool menusLater;         // the owner enables the COM and RATE menus itself, after its message
    };
    static constexpr RunEnding kStopEnding{true, true, false, false};          // Stop, a refused Start
    static constexpr RunEnding kLostMeterEnding{true, false, true, false};     // the watchdog's No
    static constexpr RunEnding kFullBufferEnding{true, false, true, true};     // a full buffer
    static constexpr RunEnding kFullAtStartEnding{true, false, false, false};  // Start on a full buffer
    static constexpr RunEnding kExitEnding{false, false, false, false};
    // `message` is shown once the timers are stopped, before the menus come back.
    void finishRun(RunEnding ending, const std::optional<MessageRequest> &message = std::nullopt);

    RunState &run_;
    MeterFrame &frame_;
    Reading &reading_;
    SerialLink &link_;
    Dialogs &dialogs_;
    RunSteps &steps_;
    QTimer watchdog_;
    int watchdogHolds_ = 0;
    // Any byte keeps the watchdog quiet, so a port that sends only noise needs a watch of its own:
    // counted from the run's start and from each accepted frame.
    QTimer noiseWatch_;
    bool bytesSinceFrame_ = false;
    bool noisy_ = false;
};

}  // namespace vantrel
