#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the event loop, so a program without a window
// can end cleanly (finish its last line, remove its link) instead of dying inside a write.
#include <QObject>

class QSocketNotifier;

namespace vantrel {

class SignalWatch : public QObject {
    Q_OBJECT
public:
    // Blocks the signals for the whole process; call before any thread is started.
    static void blockTerminationSignals();

    explicit SignalWatch(QObject *parent = nullptr);
    ~SignalWatch() override;
    bool isValid() const { return fd_ >= 0; }

signals:
    void terminationRequested(int signalNumber);

private:
    void drain();

    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};

}  // namespace vantrel
