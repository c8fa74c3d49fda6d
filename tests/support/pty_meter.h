#pragma once
// A meter on a pseudo-terminal behind the link COM1 in the program's folder, sending on its own
// timer, so the program's real serial link reads it. Unplugging closes the pty's master side.
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

class PtyMeter {
public:
    explicit PtyMeter(const QTemporaryDir &dir) : dir_(dir)
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { send(next_ ? next_() : QByteArray()); });
    }
    ~PtyMeter() { unplug(); }
    PtyMeter(const PtyMeter &) = delete;
    PtyMeter &operator=(const PtyMeter &) = delete;

    // A new pty, linked as COM1: the adapter is plugged in (again).
    bool plugIn()
    {
        unplug();
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return false;
        termios t{};
        ::tcgetattr(master_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
        QFile::remove(com1());
        return QFile::link(QString::fromLocal8Bit(::ptsname(master_)), com1());
    }
    // The pty goes and COM1 points at nothing.
    void unplug()
    {
        if (master_ < 0)
            return;
        ::close(master_);
        master_ = -1;
        QFile::remove(com1());
        QFile::link(dir_.filePath(QStringLiteral("unplugged")), com1());
    }
    // What the meter sends every 50 ms; an empty chunk sends nothing.
    void sendEvery(std::function<QByteArray()> next)
    {
        next_ = std::move(next);
        timer_.start();
    }
    void fallSilent() { timer_.stop(); }
    bool send(const QByteArray &bytes) const
    {
        return master_ >= 0 && ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

private:
    QString com1() const { return dir_.filePath(QStringLiteral("COM1")); }

    const QTemporaryDir &dir_;
    int master_ = -1;
    QTimer timer_;
    std::function<QByteArray()> next_;
};
