/*
 * Holds the tables behind the two scale selectors and answers lookups by entry index. Texts,
 * values and tooltips all come from the same table position, so a selector filled from the text
 * list can pass its row straight back. An index outside the table yields no value or an empty
 * tooltip.
 */
#include "graph/scale_selectors.h"

#include <algorithm>
#include <array>

namespace vantrel {

namespace {

struct AmplitudeEntry {
    const char *text;
    double range;
};

// Order is part of the meaning: the position is the selector index, and entry 0 must stay the
// automatic one, since tooltipOf() tests for index 0. The text is only shown; range is the number
// used, so index 13 reads "4K" and gives 4000.
constexpr std::array<AmplitudeEntry, 18> kAmplitudeEntries{{
    {"AUTO Amplitude Scale", 0},
    {"4n", 4e-9},
    {"40n", 4e-8},
    {"400n", 4e-7},
    {"4u", 4e-6},
    {"40u", 4e-5},
    {"400u", 4e-4},
    {"4m", 0.004},
    {"40m", 0.04},
    {"0.4", 0.4},
    {"4", 4},
    {"40", 40},
    {"400", 400},
    {"4K", 4000},
    {"40K", 40000},
    {"400K", 400000},
    {"4M", 4e6},
    {"40M", 4e7},
}};

struct SampleEntry {
    const char *text;
    std::int16_t window;
};

// Each window must fit std::int16_t, and 0 stands for automatic, so no manual entry may use it.
// Index 3 gives 50.
constexpr std::array<SampleEntry, 8> kSampleEntries{{
    {"AUTO Sample Scale", 0},
    {"10 samples", 10},
    {"20 samples", 20},
    {"50 samples", 50},
    {"100 samples", 100},
    {"200 samples", 200},
    {"500 samples", 500},
    {"1000 samples", 1000},
}};

constexpr std::array<FuncIndex, 5> kSignedFunctions{FuncIndex::DcVolts, FuncIndex::DcAmps, FuncIndex::Logic,
                                                    FuncIndex::Dbm, FuncIndex::Temperature};

// The one bounds check for both tables. The size is cast to int so that a negative index is
// compared as signed; the pointer returned refers to a constant table and stays valid.
template <typename Entries> const typename Entries::value_type *entryAt(const Entries &entries, int index)
{
    return index >= 0 && index < int(entries.size()) ? &entries[index] : nullptr;
}

// Keeps table order, which makes list row and lookup index agree.
template <typename Entries> QStringList textsOf(const Entries &entries)
{
    QStringList texts;
    for (const auto &entry : entries)
        texts << QString::fromUtf8(entry.text);
    return texts;
}

// Entry 0 of both selectors is the automatic one; every other entry shares one tooltip.
template <typename Entries>
QString tooltipOf(const Entries &entries, int index, const char *automatic, const char *manual)
{
    if (!entryAt(entries, index))
        return {};
    return QString::fromUtf8(index == 0 ? automatic : manual);
}

}  // namespace

QStringList amplitudeEntries()
{
    return textsOf(kAmplitudeEntries);
}

std::optional<double> amplitudeRange(int index)
{
    const AmplitudeEntry *entry = entryAt(kAmplitudeEntries, index);
    // An optional keeps the automatic entry's 0 apart from an index that is no entry: 0 gives 0.0,
    // while 18 gives nothing.
    return entry ? std::optional(entry->range) : std::nullopt;
}

QString amplitudeTooltip(int index)
{
    return tooltipOf(kAmplitudeEntries, index, "Amplitude scale will automatically adjust to fit all samples",
                     "Manual amplitude range");
}

QStringList sampleEntries()
{
    return textsOf(kSampleEntries);
}

std::optional<std::int16_t> sampleWindow(int index)
{
    const SampleEntry *entry = entryAt(kSampleEntries, index);
    return entry ? std::optional(entry->window) : std::nullopt;
}

QString sampleTooltip(int index)
{
    return tooltipOf(kSampleEntries, index, "Time scale will automatically adjust to fit all samples",
                     "Manual Time scale");
}

// REL decides first, whatever the function, because a difference from a reference can fall below
// zero even for a quantity that cannot.
bool isSignedFunction(FuncIndex function, bool relOn)
{
    return relOn || std::find(kSignedFunctions.begin(), kSignedFunctions.end(), function) != kSignedFunctions.end();
}

}  // namespace vantrel
