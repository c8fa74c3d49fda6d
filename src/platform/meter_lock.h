#pragma once
// A meter is taken by the window or the logger that runs it, from its start to its end: a lock on
// METER.lock in the meter's folder, held on the open file (an open file description's lock), so that
// the meter is free again the moment its process ends, however it ends, and two starts at the same
// moment never take the same meter. The file names its holder for the messages of a start that finds
// the meter taken.
#include "platform/program_files.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace vantrel {

// Who holds a meter, as its lock file tells it.
struct MeterHolder {
    qint64 pid = 0;   // 0 when the file does not say (being written, or damaged)
    QString program;  // the holder's application name: "vantrel" for a window, "vantrel-log"
    QString host;     // the computer it runs on
    bool onThisComputer() const;
};

// How often a holder looks whether its lock is still at its name (MeterLock::keepAtName): as often as
// the window looks at the other meters for its title.
inline constexpr int kMeterLockLookMs = 2000;

class MeterLock {
public:
    ~MeterLock();  // the meter is free again
    MeterLock(const MeterLock &) = delete;
    MeterLock &operator=(const MeterLock &) = delete;

    int meter() const { return meter_; }

    // Whether the meter is still held at its lock file's name. A METER.lock removed or replaced from
    // outside leaves the lock on a file that no other start can see, and the next start would take the
    // meter too: the name is then locked again. Not ok when it cannot be (another start has taken the
    // meter meanwhile, or the name cannot be locked), for the user; looked at again, the meter is taken
    // back once it is free.
    Outcome keepAtName();

private:
    friend class MeterLockTaker;
    MeterLock(int meter, int fd, QString dir) : meter_(meter), fd_(fd), dir_(std::move(dir)) {}
    int meter_;
    int fd_;
    QString dir_;  // the meter's folder, where its lock file has its name
};

struct MeterClaim {
    std::unique_ptr<MeterLock> lock;    // null when no meter was taken
    ProgramFolders folders;             // of the meter taken, or of the one wanted
    QString refusal;                    // why none was taken, for the user; read it only when not taken()
    std::optional<MeterHolder> holder;  // the meter wanted is held by this one

    bool taken() const { return lock != nullptr; }
};

// Takes the meter `wanted`, or without one the lowest that is free, for the copy whose folders are
// `located` (meter 1's). A meter's folder is made when it is first taken.
MeterClaim claimMeter(const ProgramFolders &located, std::optional<int> wanted = std::nullopt);

// The meters held now, by any process (this one too), of the copy whose meter 1 keeps `metersDir`.
// Reads the locks without taking them, so that it never stands in the way of a start.
QList<int> openMeters(const QString &metersDir);

// "Meter 2 (<folder>) is open in a window of Vantrel, process 4242 on this computer."
QString meterHolderText(int meter, const QString &folder, const MeterHolder &holder);

}  // namespace vantrel
