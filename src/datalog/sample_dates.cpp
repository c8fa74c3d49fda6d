#include "datalog/sample_dates.h"

#include <algorithm>

namespace vantrel {

void SampleDates::note(qint64 sample, const StampDay &day)
{
    // A sample noted again (or a number behind the newest entry) replaces what was said of it, so
    // the entries stay in sample order for the lookup.
    while (!entries_.empty() && entries_.back().sample >= sample)
        entries_.pop_back();
    // A repeated date adds nothing to what the lookup finds, so a long log keeps a short list.
    if (!entries_.empty() && entries_.back().date == day.date && entries_.back().utcOffset == day.utcOffset)
        return;
    entries_.push_back({sample, day.date, day.utcOffset});
}

const SampleDateEntry *SampleDates::entryOf(qint64 sample) const
{
    const auto after = std::upper_bound(entries_.begin(), entries_.end(), sample,
                                        [](qint64 n, const SampleDateEntry &e) { return n < e.sample; });
    return after == entries_.begin() ? nullptr : &*std::prev(after);
}

QDate SampleDates::dateOf(qint64 sample) const
{
    const SampleDateEntry *entry = entryOf(sample);
    return entry ? entry->date : QDate();
}

std::optional<int> SampleDates::utcOffsetOf(qint64 sample) const
{
    const SampleDateEntry *entry = entryOf(sample);
    return entry ? entry->utcOffset : std::nullopt;
}

}  // namespace vantrel
