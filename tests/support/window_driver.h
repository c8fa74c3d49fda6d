#pragma once
// Logging through the real window at the program's own pace: the meter sends a reading, the sample
// timer ticks, the fake clock moves on one second.
#include "expected_log.h"
#include "file_bytes.h"
#include "window_rig.h"

#include <QCoreApplication>
#include <QFile>

namespace vantrel {

// One sample; the test's account gets it whether or not the window took it.
inline void logOneSample(WindowRig &rig, ExpectedLog &log)
{
    const ExpectedSample s = ExpectedSample::number(qint64(log.size()), int(rig.clock.secondsSinceMidnight()));
    rig.send(s.display());
    rig.window->sampleTimerTickForTest();
    log.push_back(s);
    rig.clock.advance(1);
}

// `count` samples, letting the window handle its events (paint, timers) after every block.
inline void logSamples(WindowRig &rig, ExpectedLog &log, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        logOneSample(rig, log);
        if (log.size() % 1000 == 0)
            QCoreApplication::processEvents();
    }
}

// Save As to `path` through the window's own command, answering the dialog with it.
inline void saveAs(WindowRig &rig, const QString &path)
{
    rig.dialogs.saveNames = {path};
    rig.item("Save_As")->trigger();
}

}  // namespace vantrel
