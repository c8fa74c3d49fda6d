#include "meter/serial/qt_serial_link.h"

#include "meter/com_ports.h"
#include "meter/device_access.h"
#include "meter/port_lock.h"
#include "platform/program_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace vantrel {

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
Outcome checkDeviceFile(const QString &device, int comPort)
{
    return checkDeviceAccess(device, linkHint(comPort));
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

}  // namespace

// The device file was fine, so a refusal now comes from the port itself.
QString QtSerialLink::openFailure(const QString &device)
{
    switch (port_.error()) {
    case QSerialPort::PermissionError:
        // Read access was checked above: what is left is a lock file or another program's exclusive open.
        // A lock file may outlive its program; the user is told which it is and whose.
        if (const auto lock = findPortLock(device)) {
            if (leftEmpty(*lock)) {
                lockedDevice_ = device;
                leftLock_ = lock;
            }
            return portLockText(device, *lock);
        }
        return QStringLiteral("%1 is busy: another program is using it. Close that program and start again.")
            .arg(device);
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("No such device: %1 (%2).").arg(device, port_.errorString());
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("%1 does not accept the serial settings: %2.").arg(device, port_.errorString());
    default:
        return QStringLiteral("%1 cannot be opened: %2.").arg(device, port_.errorString());
    }
}

QString QtSerialLink::leftLockQuestion() const
{
    return leftLock_ ? removeLeftLockQuestion(lockedDevice_, *leftLock_) : QString();
}

Outcome QtSerialLink::removeLeftLock()
{
    if (!leftLock_)
        return Outcome::success();
    const PortLock lock = *std::exchange(leftLock_, std::nullopt);
    return vantrel::removeLeftLock(lock);
}

QtSerialLink::QtSerialLink(const QString &programFolder, QObject *parent)
    : SerialLink(parent), programFolder_(programFolder), port_(this), retryTimer_(this)
{
    retryTimer_.setInterval(kRetryPeriodMs);
    connect(&retryTimer_, &QTimer::timeout, this, &QtSerialLink::retryOpen);
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialLink::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialLink::onErrorOccurred);
    applySettings();
}

QtSerialLink::~QtSerialLink()
{
    closePort();
}

void QtSerialLink::setPortNumber(int comPort)
{
    comPort_ = comPort;
}

bool QtSerialLink::setSettings(const QString &settings)
{
    const auto parsed = parseSerialSettings(settings);
    if (!parsed)
        return false;
    settings_ = *parsed;
    return applySettings();
}

bool QtSerialLink::applySettings()
{
    // On a closed port these only record the values; the port applies them when it opens.
    bool ok = port_.setBaudRate(settings_.baud);
    ok = port_.setParity(toQt(settings_.parity)) && ok;
    ok = port_.setDataBits(QSerialPort::DataBits(settings_.dataBits)) && ok;
    ok = port_.setStopBits(toQt(settings_.stopBits)) && ok;
    ok = port_.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

QString QtSerialLink::portSource(int comPort) const
{
    if (!devicePath_.isEmpty())
        return devicePath_;
    // Without a program folder there is no COM n to look for, and no built-in port to stand for it.
    const QString link = comLinkPath(programFolder_, comPort);
    if (link.isEmpty())
        return {};
    const QFileInfo entry(link);
    if (entry.isSymLink() || entry.exists())
        return entry.absoluteFilePath();
    return QDir(fallbackFolder_).filePath(builtInPortName(comPort));
}

QString QtSerialLink::resolvedDevice(int comPort) const
{
    if (!isComPort(comPort))
        return {};
    return deviceAt(portSource(comPort));
}

Outcome QtSerialLink::open()
{
    leftLock_.reset();
    if (port_.isOpen())
        return Outcome::success();
    if (devicePath_.isEmpty() && !isComPort(comPort_))
        return Outcome::failure(noSuchComPortText(comPort_));
    const QString source = portSource(comPort_);
    if (source.isEmpty())
        return Outcome::failure(QStringLiteral("this copy has no folder to look for COM %1 in").arg(comPort_));
    if (const Outcome opened = openDevice(source); !opened.ok)
        return opened;
    openedSource_ = source;
    lost_ = false;
    retryTimer_.stop();
    return Outcome::success();
}

Outcome QtSerialLink::openDevice(const QString &source)
{
    leftLock_.reset();
    const QString device = deviceAt(source);
    if (const Outcome usable = checkDeviceFile(device, devicePath_.isEmpty() ? comPort_ : 0); !usable.ok)
        return usable;

    port_.setPortName(device);
    applySettings();
    if (!port_.open(QIODevice::ReadOnly))
        return Outcome::failure(openFailure(device));
    losing_ = false;
    watchForHangUp();
    // Bytes that waited in the driver from before the open belong to no run.
    discardInput();
    return Outcome::success();
}

void QtSerialLink::watchForHangUp()
{
    // QSerialPort's own notifier cannot be shared, and a hung-up line reads as end of file without an
    // error, so a second descriptor of the same line is watched for the hang-up alone.
    watchFd_ = ::dup(port_.handle());
    if (watchFd_ < 0)
        return;
    hangUpWatch_ = new QSocketNotifier(watchFd_, QSocketNotifier::Read, this);
    connect(hangUpWatch_, &QSocketNotifier::activated, this, [this] {
        if (hungUp(watchFd_))
            loseDevice();
    });
}

void QtSerialLink::closePort()
{
    delete hangUpWatch_;
    hangUpWatch_ = nullptr;
    if (watchFd_ >= 0) {
        ::close(watchFd_);
        watchFd_ = -1;
    }
    if (port_.isOpen())
        port_.close();
}

void QtSerialLink::close()
{
    retryTimer_.stop();
    lost_ = false;
    losing_ = false;
    closePort();
}

void QtSerialLink::setThreshold(int bytes)
{
    threshold_ = bytes;
    // Bytes may already be waiting that reach the new threshold; no further byte would announce them.
    QTimer::singleShot(0, this, &QtSerialLink::onReadyRead);
}

void QtSerialLink::onReadyRead()
{
    if (!port_.isOpen() || losing_)
        return;
    if (threshold_ >= 1 && port_.bytesAvailable() >= threshold_)
        emit notified(true);
}

void QtSerialLink::discardInput()
{
    if (!port_.isOpen() || losing_)
        return;
    // This runs after every frame. QSerialPort::clear() would also free the port's read buffer, and reading
    // the rest out would make a new array each time; flushing the driver and skipping what the port had
    // already taken in drops the same bytes and keeps every buffer for the next frame.
    ::tcflush(port_.handle(), TCIFLUSH);
    port_.skip(port_.bytesAvailable());
}

QByteArray QtSerialLink::readAll()
{
    if (!port_.isOpen() || losing_)
        return {};
    // The caller drops its copy before the next chunk comes, so the same storage serves every chunk.
    chunk_.resize(port_.bytesAvailable());
    const qint64 got = port_.read(chunk_.data(), chunk_.size());
    chunk_.resize(got > 0 ? got : 0);
    return chunk_;
}

void QtSerialLink::onErrorOccurred(QSerialPort::SerialPortError error)
{
    // Errors while opening are reported by open(); only an open line can be lost.
    if (!port_.isOpen())
        return;
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
        loseDevice();
}

void QtSerialLink::loseDevice()
{
    if (losing_)
        return;
    losing_ = true;
    if (hangUpWatch_)
        hangUpWatch_->setEnabled(false);
    // Called from within QSerialPort's own read handler: the close waits until that has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!losing_)
                return;  // closed or reopened meanwhile
            losing_ = false;
            closePort();
            lost_ = true;
            if (retryWhileLost_)
                retryTimer_.start();
            emit deviceLost();
        },
        Qt::QueuedConnection);
}

void QtSerialLink::setRetryWhileLost(bool on)
{
    retryWhileLost_ = on;
    if (!on)
        retryTimer_.stop();
    else if (lost_ && !retryTimer_.isActive())
        retryTimer_.start();
}

void QtSerialLink::retryOpen()
{
    if (!lost_ || !retryWhileLost_) {
        retryTimer_.stop();
        return;
    }
    threshold_ = 9;
    // Only what the run started on: while its link is missing the fall-back ttyS device may well exist and
    // carry someone else's bytes, and a device opened directly has no link to follow.
    const Outcome reopened = openDevice(openedSource_);
    lastRetryFailure_ = reopened.message;
    if (!reopened.ok)
        return;
    lost_ = false;
    retryTimer_.stop();
    emit deviceRestored();
}

}  // namespace vantrel
