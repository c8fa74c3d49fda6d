#pragma once
// The timer side of the analog gauge: SET_ANALOG after each accepted frame, then ANALOG_TIMER moving
// the needle one step every 200 ms, and the dial shown or hidden as the gauge rules say.
#include "display/gauge.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace vantrel {

struct Reading;
struct RunState;

class GaugeController final : public QObject {
    Q_OBJECT
public:
    // writeNeedles puts one tick's values on the dial (the dial skips values it already holds).
    GaugeController(const Reading &reading, const RunState &run, QWidget *dial,
                    std::function<void(const GaugeNeedles &)> writeNeedles, QObject *parent);

    void SET_ANALOG();
    // Start, Stop, the watchdog's No, a full buffer and exit: the timer stops, the dial stays as it is.
    void stop();
    // Start-up: dial hidden, needle and target at 0.
    void reset();
    // Clear memory: the dial is hidden until the next reading; the needle stays where it was.
    void hideDial();

    const GaugeState &state() const { return gauge_; }
    const QTimer &ANALOG_TIMER() const { return timer_; }
    // Tests only: the program always ticks at 200 ms.
    void setTickPeriodForTest(int ms) { timer_.setInterval(ms); }

private:
    void tick();

    const Reading &reading_;
    const RunState &run_;
    QWidget *dial_;
    std::function<void(const GaugeNeedles &)> writeNeedles_;
    GaugeState gauge_;
    QTimer timer_;
};

}  // namespace vantrel
