#pragma once
// A front end's dialogs, with the no-data watchdog held while any of them is open: its question must
// not open over a box the user is still answering, and counts its 15 s afresh once that box is gone.
#include "platform/dialogs.h"

namespace vantrel {

class AcquisitionControl;

class WatchdogHeldDialogs final : public Dialogs {
public:
    WatchdogHeldDialogs(Dialogs &inner, AcquisitionControl &acquisition) : inner_(inner), acquisition_(acquisition) {}
    MessageAnswer message(const MessageRequest &request) override;
    QString saveFileName(const SaveRequest &request) override;
    bool print(QPrinter &printer, const PrintRequest &request, int &copies) override;

private:
    Dialogs &inner_;
    AcquisitionControl &acquisition_;
};

}  // namespace vantrel
