#include "ui/meter_window_server.h"

#include "platform/meter_folders.h"

#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace vantrel {

namespace {

constexpr QByteArrayView kAsk = "forward\n";
constexpr QByteArrayView kDone = "done\n";
constexpr int kAnswerWaitMs = 3000;

// The display this process shows on, as its platform names it: another display's window is not one
// the user could be brought to.
QString thisDisplay()
{
    const QString platform = QGuiApplication::platformName();
    const QByteArray display = platform == u"wayland" ? qgetenv("WAYLAND_DISPLAY")
                               : platform == u"xcb"   ? qgetenv("DISPLAY")
                                                      : QByteArray();
    return platform + u':' + QString::fromLocal8Bit(display);
}

}  // namespace

QString MeterWindowServer::nameFor(const QString &meterDir)
{
    return meterServerName(meterDir, quint32(::getuid()), thisDisplay());
}

MeterWindowServer::MeterWindowServer(const QString &meterDir, QObject *parent)
    : QObject(parent), server_(new QLocalServer(this))
{
    const QString name = nameFor(meterDir);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    server_->listen(name);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kAsk) {
                    emit comeForwardAsked();
                    socket->write(kDone.data(), kDone.size());
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool MeterWindowServer::isListening() const
{
    return server_->isListening();
}

bool MeterWindowServer::askToComeForward(const QString &meterDir)
{
    QLocalSocket socket;
    socket.connectToServer(nameFor(meterDir));
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    socket.write(kAsk.data(), kAsk.size());
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerWaitMs))
            return false;
    return socket.readLine() == kDone;
}

}  // namespace vantrel
