/*
 * Stands in for the port with an open flag and one byte buffer, which feed() fills while open and
 * readAll() hands over whole.
 */
#include "fake_serial_link.h"

namespace vantrel {

void FakeSerialLink::feed(const QByteArray &bytes)
{
    if (!open_)
        return;
    buffer_ += bytes;
    // Notifies on every feed that leaves enough waiting: at threshold 8, unread feeds of 5, 5 and
    // 1 notify twice.
    if (buffer_.size() >= threshold_)
        emit notified(true);
}

void FakeSerialLink::loseDevice()
{
    // Closed before the signal, so a slot that reopens the port at once is not undone.
    open_ = false;
    buffer_.clear();
    emit deviceLost();
}

bool FakeSerialLink::setSettings(const QString &settings)
{
    settingsGiven << settings;
    return settingsAccepted;
}

Outcome FakeSerialLink::open()
{
    ++openCalls;
    if (!openSucceeds)
        return Outcome::failure(errorDetail);
    open_ = true;
    return Outcome::success();
}

Outcome FakeSerialLink::removeLeftLock()
{
    ++removeCalls;
    if (!removeFailure.isEmpty())
        return Outcome::failure(removeFailure);
    openSucceeds = true;
    return Outcome::success();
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
