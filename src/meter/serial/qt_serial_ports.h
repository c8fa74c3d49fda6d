#pragma once
// The system's serial devices as QSerialPortInfo reports them, each with its stable by-id name.
#include "meter/serial_ports.h"

namespace vantrel {

class QtSerialPortList : public SerialPortList {
public:
    QList<SerialPortEntry> ports() const override;
    Outcome checkAccess(const QString &device) const override;

    // The link in byIdFolder that leads to device, empty when none does.
    static QString stableNameOf(const QString &device, const QString &byIdFolder);
};

}  // namespace vantrel
