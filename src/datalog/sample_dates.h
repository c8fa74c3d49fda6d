#pragma once
// The dates of the logged samples. A record holds only the time of day, so the dates are kept beside
// the buffer, in memory: one entry where a sample's date or UTC offset differs from the one before it
// (a Start, a restart of the schedule, a midnight the schedule passed, a clock change). A sample takes
// the date and offset of the last entry at or before it.
#include <QDate>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace vantrel {

struct SampleDateEntry {
    qint64 sample = 0;  // sample number, 0-based, oldest first
    QDate date;         // the date of its stamp
    // Local time's offset from UTC for its stamp, in seconds; none where it is not known (a run
    // recorded before the offsets were kept).
    std::optional<int> utcOffset = std::nullopt;
};

// The day of a stamp as the schedule gave it: its date and the clock's UTC offset then.
struct StampDay {
    StampDay(QDate date_ = {}, std::optional<int> utcOffset_ = std::nullopt) : date(date_), utcOffset(utcOffset_) {}
    QDate date;
    std::optional<int> utcOffset = std::nullopt;
};

class SampleDates {
public:
    // Sample `sample` (the newest so far) is stamped on `day`.
    void note(qint64 sample, const StampDay &day);
    void note(const SampleDateEntry &entry) { note(entry.sample, {entry.date, entry.utcOffset}); }
    // The entry sample `sample` takes its date and offset from; null before the first entry.
    const SampleDateEntry *entryOf(qint64 sample) const;
    // The date of sample `sample`; invalid before the first entry.
    QDate dateOf(qint64 sample) const;
    // Its UTC offset; none before the first entry or where it is not known.
    std::optional<int> utcOffsetOf(qint64 sample) const;
    void clear() { entries_.clear(); }
    const std::vector<SampleDateEntry> &entries() const { return entries_; }

private:
    std::vector<SampleDateEntry> entries_;
};

}  // namespace vantrel
