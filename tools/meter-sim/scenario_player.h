#pragma once
// Plays a scenario on a line at the meter's pace: one slot per frame period, on a steady schedule
// that does not drift and does not burst to catch up after a stall.
#include "scenario.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <random>

namespace vantrel {

class SimLine;

class ScenarioPlayer : public QObject {
    Q_OBJECT
public:
    // The line must outlive the player.
    ScenarioPlayer(const Scenario &scenario, SimLine &line, double framesPerSecond, bool loop,
                   QObject *parent = nullptr);

    void start();
    // Milliseconds between the two writes of a split frame: long enough for a reader to see two
    // chunks, well inside one frame period.
    int splitDelayMs() const;

signals:
    // Only without looping: the last slot has passed.
    void finished();

private:
    void tick();
    void playSlot(const ScenarioStep &step);
    void writeRest();
    QByteArray randomBytes(int count);
    void scheduleNext(double afterMs);

    Scenario scenario_;
    SimLine &line_;
    double periodMs_;
    bool loop_;
    qsizetype index_ = 0;
    int slotsDone_ = 0;
    QByteArray rest_;  // second half of a split frame
    QTimer tickTimer_;
    QTimer restTimer_;
    QElapsedTimer clock_;
    double nextDueMs_ = 0;
    std::mt19937 random_{0x4b37};  // fixed: a scenario sends the same bytes every run
    bool reportedWriteError_ = false;
};

}  // namespace vantrel
