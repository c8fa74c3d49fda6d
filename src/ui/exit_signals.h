#pragma once
// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C in a terminal, a terminal closed) end the program as a
// confirmed exit does. A signal handler may not touch Qt, so it only writes the signal's number into a
// socket pair; a notifier on the other end hands it to the event loop. One at a time per process.
// Where the socket pair or a handler cannot be set up, the signals end the program as they always do.
#include <QObject>

class QSocketNotifier;

namespace vantrel {

class ExitSignals final : public QObject {
    Q_OBJECT
public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;  // the signals' default actions come back

signals:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier *notifier_ = nullptr;
};

}  // namespace vantrel
