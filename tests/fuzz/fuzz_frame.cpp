// libFuzzer target: arbitrary bytes through the frame search, the decoder and the display rules.
// Cut into chunks the way the port cuts them (the 9/10 threshold plus a little more), and also
// decoded raw, without the checks, so the decoder meets frames no meter would send.
#include "display/gauge.h"
#include "display/lcd_state.h"
#include "meter/decode_reading.h"
#include "meter/frame_check.h"
#include "meter/frame_checksum.h"
#include "meter/frame_search.h"
#include "meter/segments.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace vantrel;

namespace {

struct Chain {
    MeterFrame frame;
    Reading reading;
    RunState run;
    GaugeState gauge;

    void display()
    {
        const LcdState lcd = lcdState(reading, frame);
        if (lcd.DIGIT_LBL.isEmpty())
            __builtin_trap();
        SET_ANALOG(reading, run, gauge);
        gaugeTick(reading, gauge);
    }
};

void requireValid(const QByteArray &chunk, const FrameSearchResult &r)
{
    if (!r.accepted)
        return;
    if (r.offset < 0 || r.offset > 3 || r.offset + kFrameLength > chunk.size())
        __builtin_trap();
    std::uint8_t bytes[8];
    std::memcpy(bytes, chunk.constData() + r.offset, sizeof bytes);
    if (frameChecksum(bytes) != static_cast<std::uint8_t>(chunk[r.offset + 8]) || !CHECK_FRAME(bytes))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Chain chain;
    chain.run.STOPPED = false;

    // The whole input as one chunk.
    requireValid(all, READ_FRAME(all, chain.frame, 9));

    // Chunk after chunk; the first byte of each picks how much more than the threshold arrived.
    int threshold = 9;
    qsizetype pos = 0;
    while (pos < all.size()) {
        const qsizetype extra = static_cast<std::uint8_t>(all[pos]) % 4;
        const QByteArray chunk = all.mid(pos, threshold + extra);
        pos += chunk.size();
        const FrameSearchResult r = READ_FRAME(chunk, chain.frame, threshold);
        requireValid(chunk, r);
        threshold = r.newThreshold;
        if (!r.accepted)
            continue;
        if (DECODE_READING(chain.frame, chain.reading, chain.run).relGuard)
            chain.run.STOPPED = true;  // the caller's stop
        chain.display();
    }

    // Every 8 bytes as a frame that skipped the checks.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        MeterFrame &f = chain.frame;
        f.FRAME_MODE = data[i];
        f.FRAME_FLAGS1 = data[i + 1];
        f.FRAME_FLAGS2 = data[i + 2];
        f.FRAME_DIGIT1 = data[i + 3];
        f.FRAME_DIGIT2 = data[i + 4];
        f.FRAME_DIGIT3 = data[i + 5];
        f.FRAME_DIGIT4 = data[i + 6];
        f.FRAME_FLAGS3 = data[i + 7];
        chain.run.STOPPED = false;
        DECODE_READING(f, chain.reading, chain.run);
        chain.display();
        PACK_DIGIT(chain.reading);
    }
    return 0;
}
