/*
 * Writes a run record as lines of a key and its values, closed by a checksum line, and reads it
 * back. The reader checks the frame and checksum first, then the version, and only then the lines,
 * so nothing is taken from bytes that were changed. Its result stays Damaged until the last check
 * has passed.
 */
#include "datalog/run_record.h"

#include <QFileInfo>
#include <QList>
#include <array>
#include <cstdint>

#include "platform/program_files.h"

namespace vantrel {

namespace {

constexpr char kHeader[] = "vantrel run record ";
constexpr char kChecksumKey[] = "checksum ";
// No place on earth keeps its clock further from UTC than 14 hours; allow a day's margin of 18.
constexpr int kLargestUtcOffset = 18 * 3600;

// The common CRC-32, least significant bit first, worked a byte at a time from a table built on
// the first call.
std::uint32_t crc32(const QByteArray &bytes)
{
    static const auto kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = kTable[(c ^ std::uint8_t(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray checksumLine(const QByteArray &body)
{
    // Padded to eight digits so that a sum has just one spelling: 0x1a2b is written as 00001a2b.
    // The reader compares this line byte for byte.
    return kChecksumKey + QByteArray::number(crc32(body), 16).rightJustified(8, '0') + '\n';
}

// A whole number of 0 or more, as the record writes it; -1 for anything else.
qint64 count(const QByteArray &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // toLongLong takes a leading plus sign, which the writer never puts there, so it is refused
    // separately.
    return ok && n >= 0 && !text.startsWith('+') ? n : -1;
}

}  // namespace

// The dates must be valid and their sample numbers strictly rising, or parseRunRecord will call
// the result Damaged.
QByteArray encodeRunRecord(const RunRecord &record, int version)
{
    QByteArray body = kHeader + QByteArray::number(version) + '\n';
    body += "samples " + QByteArray::number(record.samples) + '\n';
    body += "period " + QByteArray::number(record.periodMs) + '\n';
    body += QByteArray("ended ") + (record.endedCleanly ? "yes" : "no") + '\n';
    for (const SampleDateEntry &e : record.dates) {
        body += "date " + QByteArray::number(e.sample) + ' ' + e.date.toString(Qt::ISODate).toLatin1();
        // Version 1 lines stop at the date; an extra word would make a version 1 reader see four
        // words where it expects three.
        if (version >= 2)
            body += ' ' + (e.utcOffset ? QByteArray::number(*e.utcOffset) : QByteArray("?"));
        body += '\n';
    }
    return body + checksumLine(body);
}

ParsedRunRecord parseRunRecord(const QByteArray &bytes)
{
    ParsedRunRecord parsed;
    if (bytes.isEmpty())
        return parsed;
    parsed.state = RunRecordState::Damaged;
    if (!bytes.startsWith(kHeader) || !bytes.endsWith('\n'))
        return parsed;
    const qsizetype sumAt = bytes.lastIndexOf(QByteArray("\n") + kChecksumKey);
    if (sumAt < 0)
        return parsed;
    // The line feed before the checksum line belongs to the body, because the sum was taken over
    // it.
    const QByteArray body = bytes.left(sumAt + 1);
    // The whole rest is compared, so bytes added after the checksum line also fail.
    if (bytes.mid(sumAt + 1) != checksumLine(body))
        return parsed;

    // Without the last line feed, split gives no empty line at the end.
    const QList<QByteArray> lines = body.chopped(1).split('\n');
    // sizeof counts the closing zero byte of kHeader, hence the 1 taken off.
    const qint64 version = count(lines.first().mid(qsizetype(sizeof kHeader) - 1));
    if (version < 1)
        return parsed;
    parsed.version = int(version);
    // Decided before any other line is read, since a newer version may give the known keys another
    // form.
    if (version > kRunRecordVersion) {
        parsed.state = RunRecordState::Newer;
        return parsed;
    }
    RunRecord record;
    bool haveSamples = false, haveEnded = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].split(' ');
        const QByteArray &key = words.first();
        if (key == "samples" && words.size() == 2 && count(words[1]) >= 0) {
            record.samples = count(words[1]);
            haveSamples = true;
        } else if (key == "period" && words.size() == 2 && count(words[1]) > 0 && count(words[1]) <= 3'600'000) {
            // A period of 0 or above 3,600,000 ms does not match and is passed over, which leaves
            // the default of 1000.
            record.periodMs = int(count(words[1]));
        } else if (key == "ended" && words.size() == 2 && (words[1] == "yes" || words[1] == "no")) {
            record.endedCleanly = words[1] == "yes";
            haveEnded = true;
        } else if (key == "date" && words.size() == (version >= 2 ? 4 : 3)) {
            const qint64 sample = count(words[1]);
            const QDate date = QDate::fromString(QString::fromLatin1(words[2]), Qt::ISODate);
            // Strictly rising sample numbers give each sample one date: a second entry for sample
            // 500, or one for 499 after it, makes the record Damaged.
            if (sample < 0 || !date.isValid() || (!record.dates.empty() && record.dates.back().sample >= sample))
                return parsed;
            std::optional<int> offset;
            // A question mark, like a version 1 line, leaves the offset empty, which keeps "not
            // known" apart from an offset of 0.
            if (version >= 2 && words[3] != "?") {
                bool ok = false;
                const int seconds = words[3].toInt(&ok);
                if (!ok || words[3].startsWith('+') || seconds < -kLargestUtcOffset || seconds > kLargestUtcOffset)
                    return parsed;
                offset = seconds;
            }
            record.dates.push_back({sample, date, offset});
        }
        // A line of a key this version does not know is one a later version of the same form added.
    }
    // A missing period has a default to fall back on; the sample count and the way the run ended
    // do not.
    if (!haveSamples || !haveEnded)
        return parsed;
    parsed.state = RunRecordState::Valid;
    parsed.record = std::move(record);
    return parsed;
}

QString runRecordPath(const QString &bufferFile)
{
    const QFileInfo info(bufferFile);
    // Only the file name is compared, so the folder plays no part in the choice.
    if (info.fileName() == QLatin1String(kBufferFileName))
        return info.dir().filePath(QLatin1String(kRunRecordFileName));
    return bufferFile + QLatin1String(".run");
}

}  // namespace vantrel
