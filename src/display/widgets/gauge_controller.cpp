/*
 * Switches the dial and its timer on or off as the gauge rules decide, and on each timeout works
 * out the needle values and hands them to the writer. Both paths work on the same gauge_; stop()
 * leaves that state as it is, while reset() replaces it with a fresh one.
 */
#include "display/widgets/gauge_controller.h"

#include <QWidget>

namespace vantrel {

// The reading, run state and dial are held by reference or pointer, so they must outlive their use
// here.
GaugeController::GaugeController(const Reading &reading, const RunState &run, QWidget *dial,
                                 std::function<void(const GaugeNeedles &)> writeNeedles, QObject *parent)
    : QObject(parent), reading_(reading), run_(run), dial_(dial), writeNeedles_(std::move(writeNeedles)), timer_(this)
{
    timer_.setObjectName(QStringLiteral("ANALOG_TIMER"));
    timer_.setInterval(kAnalogTimerMs);
    connect(&timer_, &QTimer::timeout, this, &GaugeController::tick);
}

void GaugeController::SET_ANALOG()
{
    // The qualifier is needed: a plain SET_ANALOG would name this member, which takes no
    // arguments.
    switch (vantrel::SET_ANALOG(reading_, run_, gauge_)) {
    case GaugeAction::Unchanged:
        return;
    case GaugeAction::HideAndStop:
        dial_->hide();
        stop();
        return;
    case GaugeAction::ShowAndStart:
        // A running timer is left to run: restarting it at every frame would hold the needle still
        // whenever frames come faster than the ticks.
        if (!timer_.isActive())
            timer_.start();
        dial_->show();
        return;
    }
}

void GaugeController::stop()
{
    timer_.stop();
}

void GaugeController::reset()
{
    dial_->hide();
    gauge_ = GaugeState();
    stop();
}

void GaugeController::hideDial()
{
    dial_->hide();
}

void GaugeController::tick()
{
    const GaugeNeedles needles = gaugeTick(reading_, gauge_);
    // Calling an empty std::function would throw.
    if (writeNeedles_)
        writeNeedles_(needles);
}

}  // namespace vantrel
