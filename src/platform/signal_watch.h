#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the event loop, so a program without a window
// can end cleanly (finish its last line, remove its link) instead of dying inside a write.
#include <QObject>

class QSocketNotifier;

class SignalWatch : public QObject {
    Q_OBJECT
public:
    // Blocks the signals for the whole process; call before any thread is started.
    static void blockTerminationSignals();

    explicit SignalWatch(QObject *parent = nullptr);
    ~SignalWatch() override;
    bool isValid() const { return m_fd >= 0; }

signals:
    void terminationRequested(int signalNumber);

private:
    void drain();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
