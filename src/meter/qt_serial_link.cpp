#include "meter/qt_serial_link.h"

#include "meter/com_ports.h"
#include "meter/device_access.h"
#include "platform/program_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kRetryPeriodMs = 2000;

QSerialPort::Parity toQt(char parity)
{
    switch (parity) {
    case 'e':
        return QSerialPort::EvenParity;
    case 'o':
        return QSerialPort::OddParity;
    case 'm':
        return QSerialPort::MarkParity;
    case 's':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits toQt(SerialSettings::StopBits bits)
{
    switch (bits) {
    case SerialSettings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case SerialSettings::StopBits::Two:
        return QSerialPort::TwoStop;
    default:
        return QSerialPort::OneStop;
    }
}

QString linkHint(int comPort)
{
    if (comPort == 0)  // a device named by its path
        return QStringLiteral("Plug in the meter's adapter, or check the device's name.");
    return QStringLiteral("Plug in the meter's adapter, or make the link COM%1 in the program's folder point "
                          "to its device.")
        .arg(comPort);
}

// What is wrong with the device file itself, found before the port is asked to open it: QSerialPort
// folds all of these into a few error codes that do not tell the user what to fix.
QString deviceFileProblem(const QString &device, int comPort)
{
    return deviceAccessProblem(device, linkHint(comPort));
}

// The device file was fine, so a refusal now comes from the port itself.
QString openFailure(const QString &device, const QSerialPort &port)
{
    switch (port.error()) {
    case QSerialPort::PermissionError:
        // Read access was checked above: what is left is another program's lock or exclusive open.
        return QStringLiteral("%1 is busy: another program is using it. Close that program and start again.")
            .arg(device);
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("No such device: %1 (%2).").arg(device, port.errorString());
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("%1 does not accept the serial settings: %2.").arg(device, port.errorString());
    default:
        return QStringLiteral("%1 cannot be opened: %2.").arg(device, port.errorString());
    }
}

// The device a port's source leads to now. The canonical path names the real device behind chains such
// as /dev/serial/by-id/...; a dangling link still names what it points to, so the error can say which
// device is missing.
QString deviceAt(const QString &source)
{
    const QFileInfo entry(source);
    if (!entry.isSymLink())
        return source;
    const QString canonical = entry.canonicalFilePath();
    return canonical.isEmpty() ? entry.symLinkTarget() : canonical;
}

bool hungUp(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

} // namespace

QtSerialLink::QtSerialLink(const QString &programFolder, QObject *parent)
    : SerialLink(parent), m_programFolder(programFolder), m_port(this), m_retryTimer(this)
{
    m_retryTimer.setInterval(kRetryPeriodMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &QtSerialLink::retryOpen);
    connect(&m_port, &QSerialPort::readyRead, this, &QtSerialLink::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialLink::onErrorOccurred);
    applySettings();
}

QtSerialLink::~QtSerialLink()
{
    closePort();
}

void QtSerialLink::setPortNumber(int comPort)
{
    m_comPort = comPort;
}

bool QtSerialLink::setSettings(const QString &settings)
{
    const auto parsed = parseSerialSettings(settings);
    if (!parsed)
        return false;
    m_settings = *parsed;
    return applySettings();
}

bool QtSerialLink::applySettings()
{
    // On a closed port these only record the values; the port applies them when it opens.
    bool ok = m_port.setBaudRate(m_settings.baud);
    ok = m_port.setParity(toQt(m_settings.parity)) && ok;
    ok = m_port.setDataBits(QSerialPort::DataBits(m_settings.dataBits)) && ok;
    ok = m_port.setStopBits(toQt(m_settings.stopBits)) && ok;
    ok = m_port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

QString QtSerialLink::portSource(int comPort) const
{
    if (!m_devicePath.isEmpty())
        return m_devicePath;
    const QFileInfo entry(QDir(m_programFolder).filePath(comLinkName(comPort)));
    if (entry.isSymLink() || entry.exists())
        return entry.absoluteFilePath();
    return QDir(m_fallbackFolder).filePath(QStringLiteral("ttyS%1").arg(comPort - 1));
}

QString QtSerialLink::resolvedDevice(int comPort) const
{
    if (!isComPort(comPort))
        return {};
    return deviceAt(portSource(comPort));
}

bool QtSerialLink::open()
{
    if (m_port.isOpen())
        return true;
    if (m_devicePath.isEmpty() && !isComPort(m_comPort)) {
        m_lastErrorDetail = noSuchComPortText(m_comPort);
        return false;
    }
    const QString source = portSource(m_comPort);
    if (!openDevice(source))
        return false;
    m_openedSource = source;
    m_lost = false;
    m_retryTimer.stop();
    return true;
}

bool QtSerialLink::openDevice(const QString &source)
{
    const QString device = deviceAt(source);
    m_lastErrorDetail = deviceFileProblem(device, m_devicePath.isEmpty() ? m_comPort : 0);
    if (!m_lastErrorDetail.isEmpty())
        return false;

    m_port.setPortName(device);
    applySettings();
    if (!m_port.open(QIODevice::ReadOnly)) {
        m_lastErrorDetail = openFailure(device, m_port);
        return false;
    }
    m_losing = false;
    watchForHangUp();
    // Bytes that waited in the driver from before the open belong to no run.
    discardInput();
    return true;
}

void QtSerialLink::watchForHangUp()
{
    // QSerialPort's own notifier cannot be shared, and a hung-up line reads as end of file without an
    // error, so a second descriptor of the same line is watched for the hang-up alone.
    m_watchFd = ::dup(m_port.handle());
    if (m_watchFd < 0)
        return;
    m_hangUpWatch = new QSocketNotifier(m_watchFd, QSocketNotifier::Read, this);
    connect(m_hangUpWatch, &QSocketNotifier::activated, this, [this] {
        if (hungUp(m_watchFd))
            loseDevice();
    });
}

void QtSerialLink::closePort()
{
    delete m_hangUpWatch;
    m_hangUpWatch = nullptr;
    if (m_watchFd >= 0) {
        ::close(m_watchFd);
        m_watchFd = -1;
    }
    if (m_port.isOpen())
        m_port.close();
}

void QtSerialLink::close()
{
    m_retryTimer.stop();
    m_lost = false;
    m_losing = false;
    closePort();
}

void QtSerialLink::setThreshold(int bytes)
{
    m_threshold = bytes;
    // Bytes may already be waiting that reach the new threshold; no further byte would announce them.
    QTimer::singleShot(0, this, &QtSerialLink::onReadyRead);
}

void QtSerialLink::onReadyRead()
{
    if (!m_port.isOpen() || m_losing)
        return;
    if (m_threshold >= 1 && m_port.bytesAvailable() >= m_threshold)
        emit notified(true);
}

void QtSerialLink::discardInput()
{
    if (!m_port.isOpen() || m_losing)
        return;
    // This runs after every frame. QSerialPort::clear() would also free the port's read buffer, and reading
    // the rest out would make a new array each time; flushing the driver and skipping what the port had
    // already taken in drops the same bytes and keeps every buffer for the next frame.
    ::tcflush(m_port.handle(), TCIFLUSH);
    m_port.skip(m_port.bytesAvailable());
}

QByteArray QtSerialLink::readAll()
{
    if (!m_port.isOpen() || m_losing)
        return {};
    // The caller drops its copy before the next chunk comes, so the same storage serves every chunk.
    m_chunk.resize(m_port.bytesAvailable());
    const qint64 got = m_port.read(m_chunk.data(), m_chunk.size());
    m_chunk.resize(got > 0 ? got : 0);
    return m_chunk;
}

void QtSerialLink::onErrorOccurred(QSerialPort::SerialPortError error)
{
    // Errors while opening are reported by open(); only an open line can be lost.
    if (!m_port.isOpen())
        return;
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
        loseDevice();
}

void QtSerialLink::loseDevice()
{
    if (m_losing)
        return;
    m_losing = true;
    if (m_hangUpWatch)
        m_hangUpWatch->setEnabled(false);
    // Called from within QSerialPort's own read handler: the close waits until that has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_losing)
                return;  // closed or reopened meanwhile
            m_losing = false;
            closePort();
            m_lost = true;
            if (m_retryWhileLost)
                m_retryTimer.start();
            emit deviceLost();
        },
        Qt::QueuedConnection);
}

void QtSerialLink::setRetryWhileLost(bool on)
{
    m_retryWhileLost = on;
    if (!on)
        m_retryTimer.stop();
    else if (m_lost && !m_retryTimer.isActive())
        m_retryTimer.start();
}

void QtSerialLink::retryOpen()
{
    if (!m_lost || !m_retryWhileLost) {
        m_retryTimer.stop();
        return;
    }
    m_threshold = 9;
    // Only what the run started on: while its link is missing the fall-back ttyS device may well exist and
    // carry someone else's bytes, and a device opened directly has no link to follow.
    if (!openDevice(m_openedSource))
        return;
    m_lost = false;
    m_retryTimer.stop();
    emit deviceRestored();
}
