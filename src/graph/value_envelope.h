#pragma once
// Every value of the plot, with min/max summaries of buckets of 64, 1024 and 16384 points,
// so that a view of any part of 432,000 points is reduced to a few points per pixel column
// without losing the minimum or maximum of any column.
//
// A full buffer is kept in little more than its values' own 8 bytes each: the values and summaries in
// blocks of a fixed size (a growing chart never copies what it holds nor leaves a freed, doubled array
// behind), the
// message flags as bits, the display steps only where they change, and summaries of 64 points at the
// finest, where a column of a full chart holds a few hundred.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel {

// The display step of a point as a power of ten (-4: the meter showed tenths of a milli-unit);
// kUnknownStep for a point appended without one.
inline constexpr int kUnknownStep = 127;

struct EnvelopePoint {
    double key;
    double value;
};

// What the points first..last hold, for the statistics between the cursors. Measured points are the
// finite values that are no message; a message is drawn at its stand-in value but never measured.
struct SpanSummary {
    int count = 0;
    int messages = 0;
    int measured = 0;
    double lowest = 0;  // of the measured points; 0 when there is none
    double highest = 0;
    int lowestStep = kUnknownStep;  // the display step of the lowest and highest point (the finer of equals)
    int highestStep = kUnknownStep;
    double sum = 0;
    int firstMeasured = -1;  // index of the first and last measured point; -1 when there is none
    int lastMeasured = -1;
    double firstValue = 0;  // their values
    double lastValue = 0;
};

class ValueEnvelope {
public:
    // Amortized O(1): the value and the open bucket of each level.
    void append(double value, bool message = false, int step = kUnknownStep);
    void clear();

    int count() const { return static_cast<int>(values_.size()); }
    double value(int index) const { return values_[static_cast<std::size_t>(index)]; }
    bool empty() const { return values_.size() == 0; }

    // Smallest and largest finite value; false when there is none.
    bool finiteRange(double &lowest, double &highest) const;
    // Smallest and largest finite value of the points first..last (inclusive); false when there is none.
    bool rangeOf(int first, int last, double &lowest, double &highest) const;
    // The points first..last (inclusive, clipped to the data) from the buckets' summaries: a few
    // hundred steps at most, whatever the span.
    SpanSummary summary(int first, int last) const;

    // The points to draw for the keys lo..hi on `columns` pixel columns: the real points when they are
    // few, else for each column its first, minimum, maximum and last point in that order; one point
    // beyond each edge keeps the line running out of the view. Non-finite values come out as NaN (gaps).
    std::vector<EnvelopePoint> visiblePoints(double lo, double hi, int columns) const;

private:
    // Items in blocks of 2^Shift that stay where they are once made: a growing chart never copies what
    // it holds nor leaves a freed, doubled array behind, and a block's untouched end takes no memory.
    template <typename T, int Shift> class Blocks {
    public:
        std::size_t size() const { return size_; }
        const T &operator[](std::size_t index) const { return blocks_[index >> Shift][index & kMask]; }
        T &operator[](std::size_t index) { return blocks_[index >> Shift][index & kMask]; }
        void push_back(const T &item)
        {
            if ((size_ & kMask) == 0)
                blocks_.push_back(std::make_unique_for_overwrite<T[]>(kMask + 1));
            (*this)[size_++] = item;
        }
        void clear()
        {
            blocks_.clear();
            size_ = 0;
        }

    private:
        static constexpr std::size_t kMask = (std::size_t{1} << Shift) - 1;
        std::vector<std::unique_ptr<T[]>> blocks_;
        std::size_t size_ = 0;
    };

    // Where the display step changes: points `index` on take `step`, up to the next change.
    struct StepChange {
        int index;
        std::int8_t step;
    };

    struct Bucket {
        double lowest;  // of every finite value: what is drawn
        double highest;
        double measuredLowest;  // of the measured values only
        double measuredHighest;
        // Sums per bucket keep the rounding of a mean to the size of its own values, where one running
        // sum from the first point would lose small values behind a large total.
        double sum;
        std::uint16_t measured;  // a bucket holds at most 16384 points
        std::uint16_t messages;
        std::int8_t lowestStep;  // the display step of measuredLowest and measuredHighest
        std::int8_t highestStep;
    };

    struct Level {
        int shift;
        Blocks<Bucket, 10> buckets;
    };

    bool messageAt(std::size_t index) const { return (messages_[index >> 6] >> (index & 63)) & 1U; }
    bool measuredAt(std::size_t index) const;
    // The display step of a measured point.
    int stepAt(std::size_t index) const;
    // Calls unit(level, from, to) for a cover of first..last (inclusive, clipped) by whole buckets of
    // the coarsest levels that fit and single values (level -1) at the ragged ends.
    template <typename Unit> void cover(int first, int last, Unit unit) const;
    int firstMeasuredIn(std::size_t from, std::size_t to) const;
    int lastMeasuredIn(std::size_t from, std::size_t to) const;

    Blocks<double, 13> values_;            // 64 KiB a block
    std::vector<std::uint64_t> messages_;  // bit i % 64 of word i / 64: point i is a message
    // The steps of the measured points only: a message or a gap between two points of one step
    // leaves their run whole.
    std::vector<StepChange> steps_;
    std::array<Level, 3> levels_{{{6, {}}, {10, {}}, {14, {}}}};
    double lowest_ = 0;
    double highest_ = 0;
    bool anyFinite_ = false;
};

}  // namespace vantrel
