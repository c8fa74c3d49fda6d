/*
 * Sends a scenario's steps in real time, driven by single-shot timers. tick() handles one slot or
 * one silence, moves the position on and has scheduleNext() arm the next tick against a running
 * due time. The second part of a split frame waits in rest_ for its own timer. A looping scenario
 * needs at least one step, since the position wraps to 0 and is read at once.
 */
#include "scenario_player.h"

#include "sim_line.h"

#include <QTextStream>
#include <algorithm>

namespace vantrel {

ScenarioPlayer::ScenarioPlayer(const Scenario &scenario, SimLine &line, double framesPerSecond, bool loop,
                               QObject *parent)
    : QObject(parent), scenario_(scenario), line_(line), periodMs_(1000.0 / framesPerSecond), loop_(loop)
{
    tickTimer_.setSingleShot(true);
    tickTimer_.setTimerType(Qt::PreciseTimer);
    restTimer_.setSingleShot(true);
    restTimer_.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer_, &QTimer::timeout, this, &ScenarioPlayer::tick);
    connect(&restTimer_, &QTimer::timeout, this, &ScenarioPlayer::writeRest);
}

int ScenarioPlayer::splitDelayMs() const
{
    // At 50 frames per second the period is 20 ms and the gap 6 ms; at 3 per second a third is 111
    // ms, capped to 40.
    return std::clamp(int(periodMs_ / 3), 1, 40);
}

void ScenarioPlayer::start()
{
    index_ = 0;
    slotsDone_ = 0;
    clock_.start();
    nextDueMs_ = 0;
    tickTimer_.start(0);
}

void ScenarioPlayer::scheduleNext(double afterMs)
{
    // Due times add up, so a late tick shortens the next wait: due at 1000, run at 1010, a period
    // of 250 gives due 1250 and a wait of 240 ms.
    const double now = double(clock_.elapsed());
    nextDueMs_ += afterMs;
    // After a stall (suspended, overloaded) start afresh from now instead of firing a burst of frames.
    if (now - nextDueMs_ > periodMs_)
        nextDueMs_ = now;
    tickTimer_.start(std::max(0, int(nextDueMs_ - now + 0.5)));
}

void ScenarioPlayer::tick()
{
    if (index_ >= scenario_.steps.size()) {
        if (!loop_) {
            emit finished();
            return;
        }
        index_ = 0;
    }
    const ScenarioStep &step = scenario_.steps.at(index_);
    double waitMs = periodMs_;
    int slotCount = 1;
    if (step.kind == ScenarioStep::Kind::Silence) {
        // Silence waits out its whole hold in one tick, so milliseconds are not rounded to slots
        // as they are for the other kinds.
        if (step.hold.inFrames)
            waitMs = periodMs_ * step.hold.amount;
        else
            waitMs = step.hold.amount;
    } else {
        playSlot(step);
        slotCount = step.hold.frames(1000.0 / periodMs_);
    }
    if (step.kind == ScenarioStep::Kind::Silence || ++slotsDone_ >= slotCount) {
        ++index_;
        slotsDone_ = 0;
    }
    scheduleNext(waitMs);
}

void ScenarioPlayer::playSlot(const ScenarioStep &step)
{
    // A split frame's tail still pending belongs to the previous slot; it goes out before anything new.
    if (restTimer_.isActive()) {
        restTimer_.stop();
        writeRest();
    }
    line_.dropStale();

    QByteArray out;
    if (step.kind == ScenarioStep::Kind::Bytes) {
        out = step.randomCount > 0 ? randomBytes(step.randomCount) : step.bytes;
    } else {
        out = randomBytes(step.junkBefore) + step.bytes;
        if (step.splitAt > 0) {
            // The cut counts the junk as well: 5 junk bytes and a split at 3 send 8 bytes now and
            // leave 6 of the 9-byte frame.
            const qsizetype cut = step.junkBefore + step.splitAt;
            rest_ = out.mid(cut);
            out.truncate(cut);
            restTimer_.start(splitDelayMs());
        }
    }
    if (line_.write(out) < out.size() && !reportedWriteError_) {
        // Said once: a line nobody reads would otherwise fill the terminal with the same complaint.
        QTextStream(stderr) << "meter-sim: bytes lost on " << line_.path() << ": " << line_.lastError() << Qt::endl;
        reportedWriteError_ = true;
    }
}

void ScenarioPlayer::writeRest()
{
    if (!rest_.isEmpty())
        line_.write(rest_);
    rest_.clear();
}

QByteArray ScenarioPlayer::randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    std::uniform_int_distribution<int> byte(0, 255);
    for (char &b : bytes)
        b = char(byte(random_));
    return bytes;
}

}  // namespace vantrel
