/*
 * Slides a nine-byte window over the chunk and copies the first candidate that passes both checks
 * into the caller's frame, telling the caller which receive threshold comes next.
 */
#include "meter/frame_search.h"

#include "meter/frame_check.h"
#include "meter/frame_checksum.h"

#include <cstring>

namespace vantrel {

FrameSearchResult READ_FRAME(const QByteArray &chunk, MeterFrame &frame, int currentThreshold)
{
    FrameSearchResult result;
    const auto *data = reinterpret_cast<const std::uint8_t *>(chunk.constData());
    const qsizetype length = chunk.size();
    // A 10-byte chunk gets offsets 0 and 1; one under 9 bytes gets none.
    for (int offset = 0; offset < kFrameOffsetsTried && offset + kFrameLength <= length; ++offset) {
        // Checked in a local copy, so a rejected candidate leaves the mode, flags and digits
        // alone.
        std::uint8_t bytes[8];
        std::memcpy(bytes, data + offset, sizeof bytes);
        frame.FRAME_CHECKSUM = data[offset + 8];
        if (frameChecksum(bytes) != frame.FRAME_CHECKSUM || !CHECK_FRAME(bytes))
            continue;
        frame.FRAME_MODE = bytes[0];
        frame.FRAME_FLAGS1 = bytes[1];
        frame.FRAME_FLAGS2 = bytes[2];
        frame.FRAME_DIGIT1 = bytes[3];
        frame.FRAME_DIGIT2 = bytes[4];
        frame.FRAME_DIGIT3 = bytes[5];
        frame.FRAME_DIGIT4 = bytes[6];
        frame.FRAME_FLAGS3 = bytes[7];
        result.accepted = true;
        result.offset = offset;
        return result;
    }
    // Acceptance returns earlier with the default 9.
    result.newThreshold = currentThreshold == 9 ? 10 : 9;
    return result;
}

}  // namespace vantrel
