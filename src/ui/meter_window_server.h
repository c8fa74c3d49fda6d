#pragma once
// How a second start of a meter that is open finds its window: the window listens on a local socket
// named for its meter folder, its user and its display (meterServerName), and brings itself to the
// front when a start asks. A start that reaches no window is told so, and says who holds the meter.
//
// A plain Unix socket in the temporary folder, as a local server of the toolkit would make it, and
// read through the event loop; the program then does not load a network library at start-up for one
// line. Each end checks that the other is the same user.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/types.h>

class QSocketNotifier;

namespace vantrel {

class MeterWindowServer final : public QObject {
    Q_OBJECT
public:
    // Listens for the meter whose folder is `meterDir`. The meter's lock is this process's, so a socket
    // left at the name by a window that died is its to remove.
    explicit MeterWindowServer(const QString &meterDir, QObject *parent = nullptr);
    ~MeterWindowServer() override;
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
    friend class AskerConnection;
    void acceptPending();
    void comeForward();
    void serve(int connection);

    int fd_ = -1;
    QByteArray path_;
    dev_t device_ = 0;  // of the socket made, so that only it is removed at the end
    ino_t inode_ = 0;
    QSocketNotifier *notifier_ = nullptr;
};

}  // namespace vantrel
