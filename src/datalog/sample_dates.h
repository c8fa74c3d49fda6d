#pragma once
// The dates of the logged samples. A record holds only the time of day, so the dates are kept beside
// the buffer, in memory: one entry where a sample's date differs from the one before it (a Start, a
// restart of the schedule, a midnight the schedule passed). A sample takes the date of the last entry
// at or before it.
#include <QDate>
#include <QtGlobal>
#include <vector>

namespace vantrel {

struct SampleDateEntry {
    qint64 sample = 0;  // sample number, 0-based, oldest first
    QDate date;         // the date of its stamp
};

class SampleDates {
public:
    // Sample `sample` (the newest so far) is stamped on `date`.
    void note(qint64 sample, QDate date);
    // The date of sample `sample`; invalid before the first entry.
    QDate dateOf(qint64 sample) const;
    void clear() { entries_.clear(); }
    const std::vector<SampleDateEntry> &entries() const { return entries_; }

private:
    std::vector<SampleDateEntry> entries_;
};

}  // namespace vantrel
