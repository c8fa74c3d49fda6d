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

inline QString noSuchComPortText(int comPort)
{
    return QStringLiteral("There is no COM %1: the meter can be on COM %2 to COM %3.")
        .arg(comPort)
        .arg(kFirstComPort)
        .arg(kLastComPort);
}

}  // namespace vantrel
