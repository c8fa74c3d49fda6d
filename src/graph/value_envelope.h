#pragma once
// Every value of the plot, with min/max summaries of buckets of 16, 256 and 4096 points,
// so that a view of any part of 432,000 points is reduced to a few points per pixel column
// without losing the minimum or maximum of any column.
#include <array>
#include <cstddef>
#include <cstdint>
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
    bool empty() const { return values_.empty(); }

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
    struct Level {
        int shift;
        std::vector<double> lowest;  // of every finite value: what is drawn
        std::vector<double> highest;
        std::vector<double> measuredLowest;  // of the measured values only
        std::vector<double> measuredHighest;
        std::vector<std::int8_t> lowestStep;  // the display step of measuredLowest and measuredHighest
        std::vector<std::int8_t> highestStep;
        // Sums per bucket keep the rounding of a mean to the size of its own values, where one running
        // sum from the first point would lose small values behind a large total.
        std::vector<double> sum;
        std::vector<int> measured;
        std::vector<int> messages;
    };

    bool measuredAt(std::size_t index) const;
    // Calls unit(level, from, to) for a cover of first..last (inclusive, clipped) by whole buckets of
    // the coarsest levels that fit and single values (level -1) at the ragged ends.
    template <typename Unit> void cover(int first, int last, Unit unit) const;
    int firstMeasuredIn(std::size_t from, std::size_t to) const;
    int lastMeasuredIn(std::size_t from, std::size_t to) const;

    std::vector<double> values_;
    std::vector<unsigned char> messages_;
    std::vector<std::int8_t> steps_;
    std::array<Level, 3> levels_{{{4, {}, {}, {}, {}, {}, {}, {}, {}, {}},
                                  {8, {}, {}, {}, {}, {}, {}, {}, {}, {}},
                                  {12, {}, {}, {}, {}, {}, {}, {}, {}, {}}}};
    double lowest_ = 0;
    double highest_ = 0;
    bool anyFinite_ = false;
};

}  // namespace vantrel
