/*
 * Stores every plotted value and folds each new one into the open bucket of three summary levels,
 * so that questions about a long span read a few summaries instead of every point. append() keeps
 * values, message flags, step changes and buckets in line by index, and clear() has to empty them
 * all together. cover() cuts a span into whole buckets and loose values; rangeOf() and summary()
 * fold those pieces, and visiblePoints() asks rangeOf() for each crowded pixel column.
 */
#include "graph/value_envelope.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace vantrel {

namespace {

// Extremes start at +infinity for the lowest and -infinity for the highest, so the first finite
// value replaces both and an empty span is recognised by lowest > highest.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Below this many points per column the real points are handed over as they are.
constexpr int kRawPointsPerColumn = 2;

double drawable(double value)
{
    return std::isfinite(value) ? value : kNaN;
}

// Folds a point (value v, step) into the extreme `extreme` with its step: a new extreme takes the
// point's step, an equal one the finer of the two, so 0.4 shown as "400.0" mV reads to the tenth.
template <typename Better> void foldExtreme(double &extreme, int &extremeStep, double v, int step, Better better)
{
    if (better(v, extreme)) {
        extreme = v;
        extremeStep = step;
    } else if (v == extreme) {
        extremeStep = std::min(extremeStep, step);
    }
}

// Buckets keep the step in one byte, which cannot bind to an int reference. The local int selects
// the overload above, and the result fits a byte again because append() clamps each step.
template <typename Better>
void foldExtreme(double &extreme, std::int8_t &extremeStep, double v, int step, Better better)
{
    int s = extremeStep;
    foldExtreme(extreme, s, v, step, better);
    extremeStep = static_cast<std::int8_t>(s);
}

}  // namespace

void ValueEnvelope::append(double value, bool message, int step)
{
    const std::size_t index = values_.size();
    values_.push_back(value);
    // Each word holds 64 flags, so points 0, 64, 128, ... open a new, zeroed one.
    if ((index & 63) == 0)
        messages_.push_back(0);
    if (message)
        messages_.back() |= std::uint64_t{1} << (index & 63);
    // The step must fit a signed byte. kUnknownStep is the largest value left, so any known step
    // wins over it when the finer of two equals is taken.
    step = std::clamp(step, -128, int(kUnknownStep));
    const bool finite = std::isfinite(value);
    const bool measured = finite && !message;
    // The first measured point adds an entry whatever its step; stepAt() depends on that.
    if (measured && (steps_.empty() || steps_.back().step != step))
        steps_.push_back({int(index), static_cast<std::int8_t>(step)});
    for (Level &level : levels_) {
        const std::size_t bucket = index >> level.shift;
        // Indices arrive one by one, so a level lacks at most the one bucket that starts at this
        // point, as at point 64 for the finest level.
        if (bucket == level.buckets.size())
            level.buckets.push_back({kInf, -kInf, kInf, -kInf, 0, 0, 0, kUnknownStep, kUnknownStep});
        Bucket &b = level.buckets[bucket];
        if (finite) {
            b.lowest = std::min(b.lowest, value);
            b.highest = std::max(b.highest, value);
        }
        if (measured) {
            foldExtreme(b.measuredLowest, b.lowestStep, value, step, std::less<>());
            foldExtreme(b.measuredHighest, b.highestStep, value, step, std::greater<>());
            b.sum += value;
            ++b.measured;
        }
        if (message)
            ++b.messages;
    }
    if (finite) {
        // The members start at 0, not at infinity. Without the flag, that 0 would remain the
        // minimum of all-positive data.
        lowest_ = anyFinite_ ? std::min(lowest_, value) : value;
        highest_ = anyFinite_ ? std::max(highest_, value) : value;
        anyFinite_ = true;
    }
}

void ValueEnvelope::clear()
{
    values_.clear();
    messages_.clear();
    steps_.clear();
    for (Level &level : levels_)
        level.buckets.clear();
    anyFinite_ = false;
    lowest_ = highest_ = 0;
}

bool ValueEnvelope::finiteRange(double &lowest, double &highest) const
{
    // Both outputs are written even when the result is false; they are then 0.
    lowest = lowest_;
    highest = highest_;
    return anyFinite_;
}

bool ValueEnvelope::measuredAt(std::size_t index) const
{
    return !messageAt(index) && std::isfinite(values_[index]);
}

int ValueEnvelope::stepAt(std::size_t index) const
{
    // Finds the first change after the index and steps back to the run containing it: with changes
    // at 0 and 100, point 99 uses the first and point 100 the second. The index must be a measured
    // point, otherwise there may be no entry before it to step back to.
    const auto after =
        std::upper_bound(steps_.begin(), steps_.end(), index,
                         [](std::size_t i, const StepChange &change) { return i < std::size_t(change.index); });
    return (after - 1)->step;
}

template <typename Unit> void ValueEnvelope::cover(int first, int last, Unit unit) const
{
    // From here on the span is half-open, i to end. For points 10..2999 the pieces are values
    // 10-63, 64-point buckets to 1023, one 1024-point bucket to 2047, 64-point buckets to 2943 and
    // values to 2999. A bucket is used only if it lies wholly inside, so one still being filled is
    // not read.
    std::size_t i = static_cast<std::size_t>(std::max(first, 0));
    const std::size_t end = static_cast<std::size_t>(std::max(std::min(last, count() - 1) + 1, 0));
    // Up the levels while a whole bucket of the next one fits, then back down with what is left.
    int top = -1;
    for (int level = 0; level < int(levels_.size()); ++level) {
        const std::size_t size = std::size_t{1} << levels_[std::size_t(level)].shift;
        // Rounds i up to the next bucket start; the mask works because sizes are powers of two.
        const std::size_t aligned = (i + size - 1) & ~(size - 1);
        if (aligned + size > end)
            break;
        // The lead-in up to the coarser boundary consists of whole buckets of the level below, as
        // i is already aligned to that one.
        if (i < aligned)
            unit(top, i, aligned);
        i = aligned;
        top = level;
    }
    for (int level = top; level >= -1 && i < end; --level) {
        const std::size_t size = level < 0 ? 1 : std::size_t{1} << levels_[std::size_t(level)].shift;
        const std::size_t stop = i + (end - i) / size * size;
        if (i < stop)
            unit(level, i, stop);
        i = stop;
    }
}

bool ValueEnvelope::rangeOf(int first, int last, double &lowest, double &highest) const
{
    double lo = kInf;
    double hi = -kInf;
    cover(first, last, [&](int level, std::size_t from, std::size_t to) {
        if (level < 0) {
            for (; from < to; ++from) {
                const double v = values_[from];
                if (std::isfinite(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
            return;
        }
        const Level &l = levels_[std::size_t(level)];
        for (std::size_t b = from >> l.shift, stop = to >> l.shift; b < stop; ++b) {
            lo = std::min(lo, l.buckets[b].lowest);
            hi = std::max(hi, l.buckets[b].highest);
        }
    });
    lowest = lo;
    highest = hi;
    return lo <= hi;
}

// Searches the half-open range from..to, which must lie within the data. Coarse levels are tried
// first; once the 64-point bucket at i holds a measured value, the search goes on point by point.
int ValueEnvelope::firstMeasuredIn(std::size_t from, std::size_t to) const
{
    std::size_t i = from;
    while (i < to) {
        bool skipped = false;
        // The largest bucket starting here that holds no measured value is passed over whole.
        for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
            const std::size_t size = std::size_t{1} << level->shift;
            if (i % size == 0 && i + size <= to && level->buckets[i >> level->shift].measured == 0) {
                i += size;
                skipped = true;
                break;
            }
        }
        if (skipped)
            continue;
        if (measuredAt(i))
            return int(i);
        ++i;
    }
    return -1;
}

int ValueEnvelope::lastMeasuredIn(std::size_t from, std::size_t to) const
{
    // Mirror of the forward search: i is the exclusive end, so at i = 128 the 64-point bucket
    // tested is the one for points 64..127.
    std::size_t i = to;
    while (i > from) {
        bool skipped = false;
        for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
            const std::size_t size = std::size_t{1} << level->shift;
            if (i % size == 0 && i >= from + size && level->buckets[(i - size) >> level->shift].measured == 0) {
                i -= size;
                skipped = true;
                break;
            }
        }
        if (skipped)
            continue;
        if (measuredAt(i - 1))
            return int(i - 1);
        --i;
    }
    return -1;
}

SpanSummary ValueEnvelope::summary(int first, int last) const
{
    SpanSummary s;
    const std::size_t from = static_cast<std::size_t>(std::max(first, 0));
    const std::size_t to = static_cast<std::size_t>(std::max(std::min(last, count() - 1) + 1, 0));
    if (from >= to)
        return s;
    s.count = int(to - from);
    double lo = kInf;
    double hi = -kInf;
    cover(first, last, [&](int level, std::size_t a, std::size_t b) {
        if (level < 0) {
            for (; a < b; ++a) {
                if (messageAt(a))
                    ++s.messages;
                // A gap is neither measured nor a message, so count can exceed the sum of the two.
                if (!measuredAt(a))
                    continue;
                const double v = values_[a];
                const int step = stepAt(a);
                foldExtreme(lo, s.lowestStep, v, step, std::less<>());
                foldExtreme(hi, s.highestStep, v, step, std::greater<>());
                s.sum += v;
                ++s.measured;
            }
            return;
        }
        const Level &l = levels_[std::size_t(level)];
        for (std::size_t k = a >> l.shift, stop = b >> l.shift; k < stop; ++k) {
            const Bucket &bucket = l.buckets[k];
            if (bucket.measured > 0) {
                foldExtreme(lo, s.lowestStep, bucket.measuredLowest, bucket.lowestStep, std::less<>());
                foldExtreme(hi, s.highestStep, bucket.measuredHighest, bucket.highestStep, std::greater<>());
            }
            s.sum += bucket.sum;
            s.measured += bucket.measured;
            s.messages += bucket.messages;
        }
    });
    // Without a measured point the defaults stay and no infinity gets out. With one, both searches
    // are sure to find an index.
    if (s.measured > 0) {
        s.lowest = lo;
        s.highest = hi;
        s.firstMeasured = firstMeasuredIn(from, to);
        s.lastMeasured = lastMeasuredIn(from, to);
        s.firstValue = values_[std::size_t(s.firstMeasured)];
        s.lastValue = values_[std::size_t(s.lastMeasured)];
    }
    return s;
}

std::vector<EnvelopePoint> ValueEnvelope::visiblePoints(double lo, double hi, int columns) const
{
    std::vector<EnvelopePoint> out;
    const int n = count();
    // Written as !(hi > lo) so that a NaN limit is refused too.
    if (n == 0 || !(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi))
        return out;
    columns = std::max(columns, 1);

    // Clamped while still double, as converting an out-of-range double to int is undefined. A view
    // of 3.2..3.8 gives first 4 and last 3, and the raw branch then emits points 3 and 4, so the
    // line still crosses the view.
    const int first = static_cast<int>(std::clamp(std::ceil(lo), 0.0, double(n)));
    const int last = static_cast<int>(std::clamp(std::floor(hi), -1.0, double(n - 1)));
    const int before = std::min(first - 1, n - 1);
    const int after = std::max(last + 1, 0);
    auto emitRaw = [&](int index) { out.push_back({double(index), drawable(values_[std::size_t(index)])}); };

    if (last < first || last - first + 1 <= kRawPointsPerColumn * columns) {
        for (int i = std::max(before, 0); i <= std::min(after, n - 1); ++i)
            emitRaw(i);
        return out;
    }

    const double span = hi - lo;
    // The same arithmetic as the axis's key-to-pixel mapping, so a point falls into the column it is drawn in.
    auto columnOf = [&](int index) {
        // A point exactly at hi would compute to `columns`, one past the last column.
        return std::min(columns - 1, static_cast<int>(std::floor((index - lo) / span * columns)));
    };

    out.reserve(std::size_t(columns) * 4 + 2);
    if (before >= 0)
        emitRaw(before);
    for (int s = first; s <= last;) {
        const int column = columnOf(s);
        // The computed edge is only an estimate that columnOf() corrects. With keys 0..1000 on 100
        // columns, column 0 estimates 10, but point 10 belongs to column 1, so e becomes 9.
        int e = std::clamp(static_cast<int>(std::floor(lo + (column + 1) * span / columns)), s, last);
        while (e > s && columnOf(e) > column)
            --e;
        while (e < last && columnOf(e + 1) == column)
            ++e;
        // Up to four points cost no more than the four that would replace them.
        if (e - s < 4) {
            for (int i = s; i <= e; ++i)
                emitRaw(i);
        } else {
            double mn = 0, mx = 0;
            const double firstValue = drawable(values_[std::size_t(s)]);
            const double lastValue = drawable(values_[std::size_t(e)]);
            out.push_back({double(s), firstValue});
            if (rangeOf(s, e, mn, mx)) {
                // Rising columns go down first, falling ones up first, so the line never doubles back.
                const bool falling = firstValue > lastValue;
                // The extremes go at even thirds, not at their real positions: for points 0..9 at
                // keys 3 and 6. Keys thus stay ascending, as the graph is told its data is already
                // sorted.
                const double third = (e - s) / 3.0;
                out.push_back({s + third, falling ? mx : mn});
                out.push_back({s + 2 * third, falling ? mn : mx});
            }
            out.push_back({double(e), lastValue});
        }
        s = e + 1;
    }
    if (after < n)
        emitRaw(after);
    return out;
}

}  // namespace vantrel
