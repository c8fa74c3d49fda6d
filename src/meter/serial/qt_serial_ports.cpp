/*
 * Lists the system's serial ports sorted by device path, each paired with the by-id link that
 * leads to the same device file. Links and devices are compared by canonical path, so relative
 * links and chains match too.
 */
#include "meter/serial/qt_serial_ports.h"

#include "meter/device_access.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace vantrel {

namespace {

constexpr char kByIdFolder[] = "/dev/serial/by-id";

}  // namespace

QString QtSerialPortList::stableNameOf(const QString &device, const QString &byIdFolder)
{
    const QString real = QFileInfo(device).canonicalFilePath();
    // A dangling link also has an empty canonical path, so a missing device would match it without
    // this return.
    if (real.isEmpty())
        return {};
    // System lets device files through the filter. Sorted by name, the first of several matching
    // links wins.
    const QFileInfoList names =
        QDir(byIdFolder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &name : names)
        if (name.isSymLink() && name.canonicalFilePath() == real)
            return name.absoluteFilePath();
    return {};
}

QList<SerialPortEntry> QtSerialPortList::ports() const
{
    QList<SerialPortEntry> out;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry e;
        e.device = info.systemLocation();
        e.description = info.description();
        e.manufacturer = info.manufacturer();
        e.serialNumber = info.serialNumber();
        e.stableName = stableNameOf(e.device, QString::fromLatin1(kByIdFolder));
        out << e;
    }
    // Compared as text: /dev/ttyUSB10 comes before /dev/ttyUSB2.
    std::sort(out.begin(), out.end(),
              [](const SerialPortEntry &a, const SerialPortEntry &b) { return a.device < b.device; });
    return out;
}

Outcome QtSerialPortList::checkAccess(const QString &device) const
{
    return checkDeviceAccess(device);
}

}  // namespace vantrel
