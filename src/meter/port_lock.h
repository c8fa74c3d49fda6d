#pragma once
// The lock files that serial programs keep for a device (LCK..ttyUSB0 in /run/lock): who holds the
// device and whether that holder still runs, so that a refused open tells the user what is true and
// what to do, instead of blaming a program that may have ended long ago.
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/outcome.h"

namespace vantrel {

struct PortLock {
    QString path;            // the lock file
    QString owner;           // the user the file belongs to
    qint64 pid = 0;          // the process it names; 0 when it names none that can be read
    bool running = false;    // that process still runs on this machine
    QString program;         // the running process's name, when the system tells it
    bool empty = false;      // the file holds no byte: its program had made it and not yet written its number
    qint64 ageMs = 0;        // since the file was last written; below 0 when its time is ahead of this clock
    bool removable = false;  // this process may remove it from its folder
    // Which file it is, so that only the very file the user was told of is ever removed.
    quint64 device = 0;
    quint64 inode = 0;
};

// A program writes its number into a lock file the moment it has made it: an empty one older than this
// was left by a program that ended in between, and no running program can still be writing it.
inline constexpr qint64 kFreshPortLockMs = 5000;

// The folders where serial programs look for device locks, in the order the serial port library
// takes them.
QStringList portLockFolders();

// The lock file of device in the first of folders that has one; nothing when no folder has one.
std::optional<PortLock> findPortLock(const QString &device, const QStringList &folders = portLockFolders());

// A lock that a program left empty when it ended while taking the port: it names no holder, none can
// come to write it, and this process may remove it. Removing it frees the device.
bool leftEmpty(const PortLock &lock);

// What a lock file means for a device that could not be opened, and what to do about it.
QString portLockText(const QString &device, const PortLock &lock);

// For a lock that leftEmpty(): what it is, and the offer to remove it and open the device.
QString removeLeftLockQuestion(const QString &device, const PortLock &lock);

// Removes a lock that leftEmpty(), if that very file is still there and still empty. A file that has
// changed since, or is gone, is left as it is: the next open tells what stands in the way then.
Outcome removeLeftLock(const PortLock &lock);

}  // namespace vantrel
