#include "scenario_player.h"

#include "sim_line.h"

#include <QTextStream>
#include <algorithm>

ScenarioPlayer::ScenarioPlayer(const Scenario &scenario, SimLine &line, double framesPerSecond, bool loop,
                               QObject *parent)
    : QObject(parent), m_scenario(scenario), m_line(line), m_periodMs(1000.0 / framesPerSecond), m_loop(loop)
{
    m_tickTimer.setSingleShot(true);
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    m_restTimer.setSingleShot(true);
    m_restTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &ScenarioPlayer::tick);
    connect(&m_restTimer, &QTimer::timeout, this, &ScenarioPlayer::writeRest);
}

int ScenarioPlayer::splitDelayMs() const
{
    return std::clamp(int(m_periodMs / 3), 1, 40);
}

void ScenarioPlayer::start()
{
    m_index = 0;
    m_slotsDone = 0;
    m_clock.start();
    m_nextDueMs = 0;
    m_tickTimer.start(0);
}

void ScenarioPlayer::scheduleNext(double afterMs)
{
    const double now = double(m_clock.elapsed());
    m_nextDueMs += afterMs;
    // After a stall (suspended, overloaded) start afresh from now instead of firing a burst of frames.
    if (now - m_nextDueMs > m_periodMs)
        m_nextDueMs = now;
    m_tickTimer.start(std::max(0, int(m_nextDueMs - now + 0.5)));
}

void ScenarioPlayer::tick()
{
    if (m_index >= m_scenario.steps.size()) {
        if (!m_loop) {
            emit finished();
            return;
        }
        m_index = 0;
    }
    const ScenarioStep &step = m_scenario.steps.at(m_index);
    double waitMs = m_periodMs;
    int slotCount = 1;
    if (step.kind == ScenarioStep::Kind::Silence) {
        if (step.hold.inFrames)
            waitMs = m_periodMs * step.hold.amount;
        else
            waitMs = step.hold.amount;
    } else {
        playSlot(step);
        slotCount = step.hold.frames(1000.0 / m_periodMs);
    }
    if (step.kind == ScenarioStep::Kind::Silence || ++m_slotsDone >= slotCount) {
        ++m_index;
        m_slotsDone = 0;
    }
    scheduleNext(waitMs);
}

void ScenarioPlayer::playSlot(const ScenarioStep &step)
{
    // A split frame's tail still pending belongs to the previous slot; it goes out before anything new.
    if (m_restTimer.isActive()) {
        m_restTimer.stop();
        writeRest();
    }
    m_line.dropStale();

    QByteArray out;
    if (step.kind == ScenarioStep::Kind::Bytes) {
        out = step.randomCount > 0 ? randomBytes(step.randomCount) : step.bytes;
    } else {
        out = randomBytes(step.junkBefore) + step.bytes;
        if (step.splitAt > 0) {
            const qsizetype cut = step.junkBefore + step.splitAt;
            m_rest = out.mid(cut);
            out.truncate(cut);
            m_restTimer.start(splitDelayMs());
        }
    }
    if (m_line.write(out) < out.size() && !m_reportedWriteError) {
        // Said once: a line nobody reads would otherwise fill the terminal with the same complaint.
        QTextStream(stderr) << "meter-sim: bytes lost on " << m_line.path() << ": " << m_line.lastError() << Qt::endl;
        m_reportedWriteError = true;
    }
}

void ScenarioPlayer::writeRest()
{
    if (!m_rest.isEmpty())
        m_line.write(m_rest);
    m_rest.clear();
}

QByteArray ScenarioPlayer::randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    std::uniform_int_distribution<int> byte(0, 255);
    for (char &b : bytes)
        b = char(byte(m_random));
    return bytes;
}
