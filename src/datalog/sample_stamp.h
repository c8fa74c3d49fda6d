#pragma once
// When a sample was taken, as the schedule stamps it: everything a line, a record or the dates list
// says of its time travels together, so a new field of the stamp reaches them all at once.
#include <QDate>
#include <QString>
#include <optional>

namespace vantrel {

struct SampleStamp {
    int seconds = 0;  // the sample's final, scheduled stamp (seconds of day)
    QString text;     // its clock text, for the live line
    QDate date;       // the local date of the stamp (the record itself holds no date)
    // The clock's UTC offset for the stamp, as the schedule knew it; none where the clock knows none.
    std::optional<int> utcOffset = std::nullopt;
};

}  // namespace vantrel
