#pragma once
// The lock files that serial programs keep for a device (LCK..ttyUSB0 in /run/lock): who holds the
// device and whether that holder still runs, so that a refused open tells the user what is true and
// what to do, instead of blaming a program that may have ended long ago.
#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

struct PortLock {
    QString path;          // the lock file
    QString owner;         // the user the file belongs to
    qint64 pid = 0;        // the process it names; 0 when it names none that can be read
    bool running = false;  // that process still runs on this machine
    QString program;       // the running process's name, when the system tells it
};

// The folders where serial programs look for device locks, in the order the serial port library
// takes them.
QStringList portLockFolders();

// The lock file of device in the first of folders that has one; nothing when no folder has one.
std::optional<PortLock> findPortLock(const QString &device, const QStringList &folders = portLockFolders());

// What a lock file means for a device that could not be opened, and what to do about it.
QString portLockText(const QString &device, const PortLock &lock);

}  // namespace vantrel
