#pragma once
// The meter's checksum over a frame's bytes 1 to 8.
#include <cstdint>

namespace vantrel {

// (sum of bytes 1..8 + 57) mod 256
constexpr std::uint8_t frameChecksum(const std::uint8_t (&bytes)[8])
{
    unsigned sum = 57;
    for (std::uint8_t b : bytes)
        sum += b;
    return static_cast<std::uint8_t>(sum & 0xFF);
}

}  // namespace vantrel
