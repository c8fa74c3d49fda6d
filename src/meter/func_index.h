#pragma once
// The meter's functions as the Reading numbers them (FUNC_INDEX), one number per measuring function
// whatever range the meter is in.
#include <cstddef>
#include <cstdint>

namespace vantrel {

enum class FuncIndex : std::uint8_t {
    DcVolts = 0,
    AcVolts = 1,
    DcAmps = 2,
    AcAmps = 3,
    Ohms = 4,
    Capacitance = 5,
    Frequency = 6,
    DutyCycle = 7,
    Conductance = 8,
    Diode = 9,
    Continuity = 10,
    Hfe = 11,
    Logic = 12,
    Dbm = 13,
    Temperature = 14,
    // The meter's code 24 shows no unit; like None it is never logged, plotted or gauged.
    NoUnit = 15,
    None = 255,
};

// Temperature is the last of the functions that are logged, plotted and gauged.
inline constexpr FuncIndex kLastMeasuredFunction = FuncIndex::Temperature;

constexpr bool isMeasuredFunction(FuncIndex f)
{
    return f <= kLastMeasuredFunction;
}

// The place of a function in a table indexed by FUNC_INDEX.
constexpr std::size_t indexOf(FuncIndex f)
{
    return static_cast<std::size_t>(f);
}

}  // namespace vantrel
