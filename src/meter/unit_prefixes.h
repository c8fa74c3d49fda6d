#pragma once
// The display's prefixes, nano to mega, in one table: the letter the display and the log spell, the
// factor the Reading takes and the power of ten the CSV export writes.
#include <array>

namespace vantrel {

struct UnitPrefix {
    char16_t letter;  // 0: no prefix
    double factor;
    int exponent;  // factor is 10 to this power
};

// No prefix first; a prefix is known by its place here wherever it is stored or spelled.
inline constexpr std::array<UnitPrefix, 6> kUnitPrefixes{{
    {0, 1.0, 0},
    {u'n', 1e-9, -9},
    {u'u', 1e-6, -6},
    {u'm', 1e-3, -3},
    {u'K', 1e3, 3},
    {u'M', 1e6, 6},
}};

}  // namespace vantrel
