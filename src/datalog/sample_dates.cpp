#include "datalog/sample_dates.h"

#include <algorithm>

namespace vantrel {

void SampleDates::note(qint64 sample, QDate date)
{
    // A sample noted again (or a number behind the newest entry) replaces what was said of it, so
    // the entries stay in sample order for the lookup.
    while (!entries_.empty() && entries_.back().sample >= sample)
        entries_.pop_back();
    // A repeated date adds nothing to what the lookup finds, so a long log keeps a short list.
    if (!entries_.empty() && entries_.back().date == date)
        return;
    entries_.push_back({sample, date});
}

QDate SampleDates::dateOf(qint64 sample) const
{
    const auto after = std::upper_bound(entries_.begin(), entries_.end(), sample,
                                        [](qint64 n, const SampleDateEntry &e) { return n < e.sample; });
    return after == entries_.begin() ? QDate() : std::prev(after)->date;
}

}  // namespace vantrel
