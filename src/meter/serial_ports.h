#pragma once
// The serial devices the system reports, for choosing which one a COM port stands for. The program asks
// QSerialPortInfo; tests hand in a list of their own.
#include <QList>
#include <QString>

#include "platform/outcome.h"

namespace vantrel {

struct SerialPortEntry {
    QString device;  // the device file, /dev/ttyUSB0
    QString description;
    QString manufacturer;
    QString serialNumber;
    QString stableName;  // its /dev/serial/by-id/ name, empty when the system gives it none

    // What a COM link should point to: the by-id name stays the same whichever USB socket the adapter
    // is in and whichever adapter was plugged in first.
    QString linkTarget() const { return stableName.isEmpty() ? device : stableName; }

    bool operator==(const SerialPortEntry &) const = default;
};

class SerialPortList {
public:
    virtual ~SerialPortList() = default;
    virtual QList<SerialPortEntry> ports() const = 0;
    // Success when this user may open device; a failure says why not, with the remedy.
    virtual Outcome checkAccess(const QString &device) const = 0;
};

}  // namespace vantrel
