/*
 * Splits one system clock reading into a LocalTime; 01:00:00.250 gives 3600.25 seconds.
 */
#include "platform/clock.h"

#include <QDateTime>

namespace vantrel {

LocalTime SystemClock::localTime() const
{
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date(), now.time().msecsSinceStartOfDay() / 1000.0, now.offsetFromUtc()};
}

}  // namespace vantrel
