#pragma once
// How a second start of a meter that is open finds its window: the window listens on a local socket
// named for its meter folder, its user and its display (meterServerName), and brings itself to the
// front when a start asks. A start that reaches no window is told so, and says who holds the meter.
#include <QObject>
#include <QString>

class QLocalServer;

namespace vantrel {

class MeterWindowServer final : public QObject {
    Q_OBJECT
public:
    // Listens for the meter whose folder is `meterDir`. The meter's lock is this process's, so a socket
    // left at the name by a window that died is its to remove.
    explicit MeterWindowServer(const QString &meterDir, QObject *parent = nullptr);
    bool isListening() const;

    // The name for this meter folder, this user and this display.
    static QString nameFor(const QString &meterDir);
    // Asks the window of that meter, if this user has it open on this display, to come to the front;
    // true once it said it did.
    static bool askToComeForward(const QString &meterDir);

signals:
    // A start asked for this meter: the window is to come to the front.
    void comeForwardAsked();

private:
    QLocalServer *server_;
};

}  // namespace vantrel
