#pragma once
// A meter on a pseudo-terminal behind a link in the program's folder (COM1 unless told otherwise),
// sending on its own timer, so the program's real serial link reads it. Unplugging closes the pty's
// master side.
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace vantrel {

class PtyMeter {
public:
    // What is left at the link's place once the meter is gone.
    enum class Leaves { DanglingLink, Nothing, RegularFile };

    explicit PtyMeter(const QTemporaryDir &dir, const QString &linkName = QStringLiteral("COM1"))
        : dir_(dir), linkName_(linkName)
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { send(next_ ? next_() : QByteArray()); });
    }
    ~PtyMeter() { unplug(); }
    PtyMeter(const PtyMeter &) = delete;
    PtyMeter &operator=(const PtyMeter &) = delete;

    // A new pty under the link: the adapter is plugged in (again), or the simulator restarted.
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
    // The pty goes, and the link points at nothing, is gone, or is a regular file holding `fileBytes`.
    void unplug(Leaves leaves = Leaves::DanglingLink, const QByteArray &fileBytes = {})
    {
        if (master_ < 0)
            return;
        ::close(master_);
        master_ = -1;
        QFile::remove(com1());
        if (leaves == Leaves::DanglingLink) {
            QFile::link(dir_.filePath(QStringLiteral("unplugged")), com1());
        } else if (leaves == Leaves::RegularFile) {
            QFile file(com1());
            if (file.open(QIODevice::WriteOnly))
                file.write(fileBytes);
        }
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
    QString com1() const { return dir_.filePath(linkName_); }

    const QTemporaryDir &dir_;
    QString linkName_;
    int master_ = -1;
    QTimer timer_;
    std::function<QByteArray()> next_;
};

}  // namespace vantrel
