// Frame search and decoding over a stream like a real line: mostly good frames, some misaligned,
// some damaged, some noise; beside the frame search alone over the same stream. Reports chunks and
// decoded frames per second, and the heap allocations each decoded frame costs.
#include "malloc_count.h"
#include "meter/decode_reading.h"
#include "meter/frame_encoder.h"
#include "meter/frame_search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace vantrel;

namespace {

// Builds 4096 chunks by cycling through a few encoded frames and spoiling some of the copies. Both
// benchmarks call it before their timed loop, so building the stream costs them nothing.
std::vector<QByteArray> makeStream()
{
    std::vector<QByteArray> frames;
    const auto add = [&frames](int function, const char *digits, UnitPrefix prefix = UnitPrefix::None) {
        MeterDisplay d;
        d.function = static_cast<std::uint8_t>(function);
        d.digits = QString::fromLatin1(digits);
        d.prefix = prefix;
        d.autoRange = true;
        frames.push_back(encodeFrame(d));
    };
    add(0, "1.234");
    add(1, "230.0");
    add(0, "12.34", UnitPrefix::Milli);
    add(8, "4.700", UnitPrefix::Kilo);
    add(8, " OF ", UnitPrefix::Kilo);
    add(25, "25.0");
    add(2, "0.512");
    add(10, "50.00", UnitPrefix::Kilo);

    // The fixed seed gives both benchmarks the same bytes, so their times can be compared.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<QByteArray> stream;
    for (int i = 0; i < 4096; ++i) {
        // There are eight frames and the switch below also repeats every eight chunks, so each
        // kind of change always meets the same frame: i = 5, 13, 21 all take frames[5] and get
        // junk in front. The first five frames always go in intact, 2560 chunks of the 4096.
        // Adding a frame to the list would shift this pairing.
        QByteArray chunk = frames[static_cast<std::size_t>(i) % frames.size()];
        switch (i % 8) {
        case 5:  // misaligned: junk in front
            chunk.prepend(static_cast<char>(byte(rng)));
            break;
        case 6:  // a flipped bit
            chunk[byte(rng) % 9] = static_cast<char>(chunk[byte(rng) % 9] ^ 0x10);
            break;
        case 7:  // noise
            // Overwrites the copy in place, so the noise is as long as the frame it replaces and
            // frames keeps its own bytes.
            for (char &c : chunk)
                c = static_cast<char>(byte(rng));
            break;
        default:
            break;
        }
        stream.push_back(chunk);
    }
    return stream;
}

void BM_FrameSearchAndDecode(benchmark::State &state)
{
    const std::vector<QByteArray> stream = makeStream();
    MeterFrame frame;
    Reading reading;
    RunState run;
    // Carried from chunk to chunk and across passes: each search starts with the threshold the one
    // before it returned.
    int threshold = 9;
    std::int64_t chunks = 0;
    std::int64_t decoded = 0;
    // Read after the stream is built, so its allocations stay out of the count.
    const long mallocsBefore = g_mallocs.load();
    for (auto _ : state) {
        for (const QByteArray &chunk : stream) {
            const FrameSearchResult r = READ_FRAME(chunk, frame, threshold);
            threshold = r.newThreshold;
            if (r.accepted) {
                benchmark::DoNotOptimize(DECODE_READING(frame, reading, run));
                ++decoded;
            }
        }
        chunks += static_cast<std::int64_t>(stream.size());
        benchmark::ClobberMemory();
    }
    // Allocations made for rejected chunks are shared out over the decoded frames too. The floor
    // of 1 avoids a division by zero when nothing was decoded.
    state.counters["mallocs/frame"] =
        double(g_mallocs.load() - mallocsBefore) / double(std::max<std::int64_t>(decoded, 1));
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
    // Items are chunks, accepted or not.
    state.SetItemsProcessed(chunks);
}
BENCHMARK(BM_FrameSearchAndDecode);

// The yardstick: the same stream through the frame search alone.
void BM_FrameSearch(benchmark::State &state)
{
    const std::vector<QByteArray> stream = makeStream();
    MeterFrame frame;
    int threshold = 9;
    std::int64_t chunks = 0;
    for (auto _ : state) {
        for (const QByteArray &chunk : stream) {
            const FrameSearchResult r = READ_FRAME(chunk, frame, threshold);
            threshold = r.newThreshold;
            benchmark::DoNotOptimize(r);
        }
        chunks += static_cast<std::int64_t>(stream.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(chunks);
}
BENCHMARK(BM_FrameSearch);

}  // namespace

BENCHMARK_MAIN();
