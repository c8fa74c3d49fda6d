#pragma once
// The ports the meter can be on, COM 1 to COM 4, and what the program says of any other number.
#include <QString>

namespace vantrel {

inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 4;

constexpr bool isComPort(int comPort)
{
    return comPort >= kFirstComPort && comPort <= kLastComPort;
}

// The name of the built-in port COM n opens when no link points it elsewhere: COM 1 is ttyS0.
inline QString builtInPortName(int comPort)
{
    return QStringLiteral("ttyS%1").arg(comPort - 1);
}

inline QString noSuchComPortText(int comPort)
{
    return QStringLiteral("There is no COM %1: the meter can be on COM %2 to COM %3.")
        .arg(comPort)
        .arg(kFirstComPort)
        .arg(kLastComPort);
}

}  // namespace vantrel
