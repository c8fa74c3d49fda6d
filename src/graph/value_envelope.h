#pragma once
// Every value of the plot, with min/max summaries of buckets of 16, 256 and 4096 points,
// so that a view of any part of 432,000 points is reduced to a few points per pixel column
// without losing the minimum or maximum of any column.
#include <array>
#include <cstddef>
#include <vector>

struct EnvelopePoint {
    double key;
    double value;
};

class ValueEnvelope {
public:
    // Amortized O(1): the value and the open bucket of each level.
    void append(double value);
    void clear();

    int count() const { return static_cast<int>(values_.size()); }
    double value(int index) const { return values_[static_cast<std::size_t>(index)]; }
    bool empty() const { return values_.empty(); }

    // Smallest and largest finite value; false when there is none.
    bool finiteRange(double &lowest, double &highest) const;
    // Smallest and largest finite value of the points first..last (inclusive); false when there is none.
    bool rangeOf(int first, int last, double &lowest, double &highest) const;

    // The points to draw for the keys lo..hi on `columns` pixel columns: the real points when they are
    // few, else for each column its first, minimum, maximum and last point in that order; one point
    // beyond each edge keeps the line running out of the view. Non-finite values come out as NaN (gaps).
    std::vector<EnvelopePoint> visiblePoints(double lo, double hi, int columns) const;

private:
    struct Level {
        int shift;
        std::vector<double> lowest;
        std::vector<double> highest;
    };

    std::vector<double> values_;
    std::array<Level, 3> levels_{{{4, {}, {}}, {8, {}, {}}, {12, {}, {}}}};
    double lowest_ = 0;
    double highest_ = 0;
    bool anyFinite_ = false;
};
