/*
 * Wraps the three dialog calls so that the watchdog is held before the inner dialog opens and
 * released once it has returned its answer.
 */
#include "session/watchdog_held_dialogs.h"

#include "meter/acquisition.h"

namespace vantrel {

namespace {

// The destructor releases the hold, so it also ends when the inner call throws. Copying is deleted
// because a copy would release one hold twice.
class WatchdogHold {
public:
    explicit WatchdogHold(AcquisitionControl &acquisition) : acquisition_(acquisition) { acquisition_.holdWatchdog(); }
    ~WatchdogHold() { acquisition_.releaseWatchdog(); }
    WatchdogHold(const WatchdogHold &) = delete;
    WatchdogHold &operator=(const WatchdogHold &) = delete;

private:
    AcquisitionControl &acquisition_;
};

}  // namespace

MessageAnswer WatchdogHeldDialogs::message(const MessageRequest &request)
{
    WatchdogHold hold(acquisition_);
    return inner_.message(request);
}

QString WatchdogHeldDialogs::saveFileName(const SaveRequest &request)
{
    WatchdogHold hold(acquisition_);
    return inner_.saveFileName(request);
}

bool WatchdogHeldDialogs::print(QPrinter &printer, const PrintRequest &request, int &copies)
{
    WatchdogHold hold(acquisition_);
    return inner_.print(printer, request, copies);
}

}  // namespace vantrel
