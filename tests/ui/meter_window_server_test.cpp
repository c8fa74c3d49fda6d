// The socket by which a second start of a meter finds its window: asked and answered, a socket left by
// a window that died taken over, what is not ours at the name left alone, and no one else let in.
#include "ui/meter_window_server.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vantrel;

namespace {

QByteArray pathOf(const QString &meterDir)
{
    return QFile::encodeName(QDir::tempPath() + u'/' + MeterWindowServer::nameFor(meterDir));
}

// A socket bound at `path` and closed without being removed, as a window killed leaves it.
void leaveDeadSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
}

// The ask runs on a thread of its own: it waits for an answer that this thread's event loop gives.
bool askWhileServing(const QString &meterDir)
{
    auto asked = std::async(std::launch::async, [meterDir] { return MeterWindowServer::askToComeForward(meterDir); });
    while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    return asked.get();
}

}  // namespace

class MeterWindowServerTest : public QObject {
    Q_OBJECT
private slots:
    void askedAndAnswered()
    {
        QTemporaryDir meter;
        QVERIFY(!MeterWindowServer::askToComeForward(meter.path()));  // no window of it yet
        {
            MeterWindowServer server(meter.path());
            QVERIFY(server.isListening());
            struct stat made {};
            QCOMPARE(::stat(pathOf(meter.path()).constData(), &made), 0);
            QCOMPARE(made.st_mode & 077, 0u);  // never open to another user
            QSignalSpy forward(&server, &MeterWindowServer::comeForwardAsked);
            QVERIFY(askWhileServing(meter.path()));
            QCOMPARE(forward.count(), 1);
            QVERIFY(askWhileServing(meter.path()));
            QCOMPARE(forward.count(), 2);
            // Another meter's folder has another name: its start is not answered here.
            QTemporaryDir other;
            QVERIFY(!askWhileServing(other.path()));
            QCOMPARE(forward.count(), 2);
        }
        // Gone with its window: the next start is told no window answered.
        QVERIFY(!QFile::exists(QFile::decodeName(pathOf(meter.path()))));
        QVERIFY(!MeterWindowServer::askToComeForward(meter.path()));
    }

    void leftoversAtTheName()
    {
        QTemporaryDir meter;
        const QByteArray path = pathOf(meter.path());
        // A socket of a window that died is taken over.
        leaveDeadSocket(path);
        {
            MeterWindowServer server(meter.path());
            QVERIFY(server.isListening());
            QSignalSpy forward(&server, &MeterWindowServer::comeForwardAsked);
            QVERIFY(askWhileServing(meter.path()));
            QCOMPARE(forward.count(), 1);
        }
        // A file that is no socket is not ours to remove: no server, and the file stays as it was.
        QFile file(QFile::decodeName(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        {
            MeterWindowServer server(meter.path());
            QVERIFY(!server.isListening());
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
        file.remove();
    }

    void aSilentAskerIsDropped()
    {
        QTemporaryDir meter;
        MeterWindowServer server(meter.path());
        QSignalSpy forward(&server, &MeterWindowServer::comeForwardAsked);
        const QByteArray path = pathOf(meter.path());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::send(fd, "forw", 4, MSG_NOSIGNAL);  // and nothing more
        // Closed by the window once the wait is over, without coming forward; others are still answered.
        QTRY_VERIFY_WITH_TIMEOUT(::recv(fd, nullptr, 0, MSG_DONTWAIT) == 0, 6000);
        ::close(fd);
        QVERIFY(askWhileServing(meter.path()));
        QCOMPARE(forward.count(), 1);
    }
};

QTEST_MAIN(MeterWindowServerTest)
#include "meter_window_server_test.moc"
