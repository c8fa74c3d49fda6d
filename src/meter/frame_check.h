#pragma once
// Plausibility check of a candidate frame whose checksum matched: the row of its function code and
// the four rules every frame must keep.
#include <cstdint>

namespace vantrel {

// bytes[0..7] are the candidate's bytes 1 to 8.
bool CHECK_FRAME(const std::uint8_t *bytes);

}  // namespace vantrel
