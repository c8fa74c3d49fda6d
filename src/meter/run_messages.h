#pragma once
// The messages that refuse or end a run and are given from more than one place: the acquisition
// control refuses a Start with them, the sampler and the command-line logger end or retell a run.
#include <QString>

namespace vantrel {

// A full buffer refuses Start and ends the run that fills it.
inline constexpr char kBufferFullMessage[] = "Buffer Full! Please reset buffer before continue.";

// The watchdog's question, which the command-line logger answers and retells in its own words.
inline constexpr char kNoDataQuestion[] = "No data for more than 10sec, Continue?";

// Start could not open the port; the command-line logger names its device in its place.
inline QString cannotOpenComText(int comPort)
{
    return QStringLiteral("Cannot open COM %1!").arg(comPort);
}

// Bytes arrive but for 15 s none was a frame: a meter on the wrong speed, or another device.
inline QString linkNoiseText(const QString &port)
{
    return QStringLiteral("Bytes arrive on %1, but none of them is a frame of the meter. "
                          "Is it the wrong device, or the wrong speed? Logging goes on listening.")
        .arg(port);
}

inline QString framesBackText(const QString &port)
{
    return QStringLiteral("Frames of the meter arrive on %1 again.").arg(port);
}

}  // namespace vantrel
