#pragma once
// Shared by the data log tests: a varied, valid record for every sample number, a buffer filled
// through STORE_SAMPLE, and the fake clock the schedule tests set by hand.
#include "file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "datalog/sample_buffer.h"
#include "fake_clock.h"

namespace vantrel {

// Every field cycles through its valid values, so a record out of place shows.
inline SampleRecord recordForSample(qint64 n)
{
    static constexpr std::uint8_t kDecimalCodes[] = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    SampleRecord r;
    const qint64 stamp = n % 86400;
    r.bytes = {std::uint8_t(stamp / 3600), std::uint8_t(stamp / 60 % 60), std::uint8_t(stamp % 60),
               kDecimalCodes[n % 10],      std::uint8_t(n / 7 % 100),     std::uint8_t(n % 100),
               std::uint8_t(n % 6),        std::uint8_t(n % 16)};
    if (r.bytes[3] % 10 == 5) {
        r.bytes[4] = 0;
        r.bytes[5] = std::uint8_t(n % 15);
    }
    return r;
}

// Logs samples [from, to) through STORE_SAMPLE; every block write must succeed.
inline bool logSamples(SampleBuffer &buffer, qint64 from, qint64 to)
{
    for (qint64 n = from; n < to; ++n) {
        const StoreResult r = STORE_SAMPLE(buffer, recordForSample(n));
        if (!r.stored || r.blockWriteFailed)
            return false;
    }
    return true;
}

inline QByteArray recordBytes(qint64 from, qint64 to)
{
    QByteArray bytes;
    for (qint64 n = from; n < to; ++n) {
        const SampleRecord r = recordForSample(n);
        bytes.append(reinterpret_cast<const char *>(r.bytes.data()), kRecordBytes);
    }
    return bytes;
}

// A buffer in a folder of its own with samples 0..samples-1 logged.
struct LoggedBuffer {
    QTemporaryDir dir;
    SampleBuffer buffer;
    explicit LoggedBuffer(qint64 samples = 0)
    {
        buffer.filePath = bufferFilePath(dir.path());
        logSamples(buffer, 0, samples);
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

}  // namespace vantrel
