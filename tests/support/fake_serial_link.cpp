#include "fake_serial_link.h"

namespace vantrel {

void FakeSerialLink::feed(const QByteArray &bytes)
{
    if (!open_)
        return;
    buffer_ += bytes;
    if (buffer_.size() >= threshold_)
        emit notified(true);
}

void FakeSerialLink::loseDevice()
{
    open_ = false;
    buffer_.clear();
    emit deviceLost();
}

bool FakeSerialLink::setSettings(const QString &settings)
{
    settingsGiven << settings;
    return settingsAccepted;
}

bool FakeSerialLink::open()
{
    ++openCalls;
    if (!openSucceeds) {
        lastError_ = errorDetail;
        return false;
    }
    lastError_.clear();
    open_ = true;
    return true;
}

void FakeSerialLink::close()
{
    if (open_)
        ++closeCalls;
    open_ = false;
}

void FakeSerialLink::setThreshold(int bytes)
{
    threshold_ = bytes;
    thresholdsSet << bytes;
}

void FakeSerialLink::discardInput()
{
    ++discardCalls;
    buffer_.clear();
}

QByteArray FakeSerialLink::readAll()
{
    ++readCalls;
    QByteArray out;
    out.swap(buffer_);
    return out;
}

}  // namespace vantrel
