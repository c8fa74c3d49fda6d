// vantrel-log's standard error: its status line kept to one row of the terminal, or not drawn in place at all.
#include "console.h"

#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// What a console writes, read from the other end of a pipe.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { QVERIFY(::pipe2(fds, O_NONBLOCK) == 0); }
    ~Pipe()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    QByteArray read() const
    {
        QByteArray all;
        char chunk[4096];
        for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
            all.append(chunk, n);
        return all;
    }
};

}  // namespace

class ConsoleTest : public QObject {
    Q_OBJECT
private slots:
    void statusFitsOneRow_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("shown");
        const QString status = QStringLiteral("COM1  1.234V  12 samples  0:00:48 to go");
        QTest::newRow("wide") << 80 << status;
        QTest::newRow("as wide as the line: the last column stays free") << int(status.size()) << status.chopped(1);
        QTest::newRow("20 columns") << 20 << status.left(19);
        QTest::newRow("too narrow: not drawn") << 9 << QString();
        QTest::newRow("width unknown: not drawn") << 0 << QString();
    }
    void statusFitsOneRow()
    {
        QFETCH(int, columns);
        QFETCH(QString, shown);
        Pipe pipe;
        Console console(pipe.fds[1], true, columns);
        console.setStatus(QStringLiteral("COM1  1.234V  12 samples  0:00:48 to go"));
        QCOMPARE(pipe.read(), shown.isEmpty() ? QByteArray() : "\r\033[K" + shown.toLatin1());
        // A message goes above it, and the status is drawn again under it, fitted as before.
        console.say(QStringLiteral("COM1 is back"));
        const QByteArray line = "vantrel-log: COM1 is back\n";
        QCOMPARE(pipe.read(), shown.isEmpty() ? line : "\r\033[K" + line + shown.toLatin1());
    }
};

QTEST_GUILESS_MAIN(ConsoleTest)
#include "console_test.moc"
