#include "settings/settings_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "meter/com_ports.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

#include <algorithm>

namespace vantrel {

namespace {

// Byte offsets of the fields and what stands in for a value that is not accepted.
enum Offset { kPort, kPeriod, kWidth, kLineStyle, kPointStyle, kFill, kGrid };

// -1 marks a byte the file does not have; it is accepted by no field.
int byteAt(const QByteArray &bytes, int offset)
{
    return offset < bytes.size() ? static_cast<unsigned char>(bytes[offset]) : -1;
}

std::int16_t inRangeOr(int value, int first, int last, int fallback)
{
    return std::int16_t(value >= first && value <= last ? value : fallback);
}

}  // namespace

SettingsRecord SettingsRecord::fromBytes(const QByteArray &bytes)
{
    SettingsRecord r;
    r.port = inRangeOr(byteAt(bytes, kPort), kFirstComPort, kLastComPort, kFirstComPort);
    const int period = byteAt(bytes, kPeriod);
    const bool periodOffered = std::find(kSamplingPeriodsSeconds.begin(), kSamplingPeriodsSeconds.end(), period)
                               != kSamplingPeriodsSeconds.end();
    r.samplingPeriod = std::int16_t(periodOffered ? period : kSamplingPeriodsSeconds.front());
    r.lineWidth = inRangeOr(byteAt(bytes, kWidth), 0, int(kLineWidthItems.size()) - 1, 0);
    r.lineStyleIndex = inRangeOr(byteAt(bytes, kLineStyle), 0, int(kLineStyleItems.size()) - 1, 0);
    r.pointStyleIndex = inRangeOr(byteAt(bytes, kPointStyle), 0, int(kPointStyleItems.size()) - 1, 0);
    // Every byte value is a valid flag; only a byte the file lacks counts as off.
    r.fillToBase = byteAt(bytes, kFill) > 0;
    r.gridLines = byteAt(bytes, kGrid) > 0;
    return r;
}

QByteArray SettingsRecord::toBytes() const
{
    QByteArray bytes(kSize, '\0');
    bytes[kPort] = char(port);
    bytes[kPeriod] = char(samplingPeriod);
    bytes[kWidth] = char(lineWidth);
    bytes[kLineStyle] = char(lineStyleIndex);
    bytes[kPointStyle] = char(pointStyleIndex);
    bytes[kFill] = char(fillToBase ? 1 : 0);
    bytes[kGrid] = char(gridLines ? 1 : 0);
    return bytes;
}

PlotAppearance SettingsRecord::appearance() const
{
    PlotAppearance a;
    a.LINE_WIDTH = lineWidth;
    a.LINE_STYLE_INDEX = lineStyleIndex;
    a.POINT_STYLE_INDEX = pointStyleIndex;
    a.FILL_TO_BASE = fillToBase;
    a.GRID_LINES = gridLines;
    return a;
}

SettingsRecord SettingsRecord::fromState(int comPort, int samplePeriodMs, const PlotAppearance &appearance)
{
    SettingsRecord r;
    r.port = std::int16_t(comPort);
    r.samplingPeriod = std::int16_t(samplePeriodMs / 1000);
    r.lineWidth = appearance.LINE_WIDTH;
    r.lineStyleIndex = appearance.LINE_STYLE_INDEX;
    r.pointStyleIndex = appearance.POINT_STYLE_INDEX;
    r.fillToBase = appearance.FILL_TO_BASE;
    r.gridLines = appearance.GRID_LINES;
    // Whatever the state held, the file gets values the next start accepts as they are.
    return fromBytes(r.toBytes());
}

QString settingsFilePath(const QString &programDir)
{
    return ownFilePath(programDir, kSettingsFileName);
}

SettingsRecord LOAD_SETTINGS(const QString &programDir)
{
    // Only a regular file is read: a folder, a device or a pipe of that name gives the defaults, silently.
    const OutcomeOf<QByteArray> bytes = readRegularFile(settingsFilePath(programDir), SettingsRecord::kSize);
    return bytes.ok ? SettingsRecord::fromBytes(bytes.value) : SettingsRecord{};
}

Outcome SAVE_SETTINGS(const QString &programDir, const SettingsRecord &record)
{
    const QString path = settingsFilePath(programDir);
    // The record overwrites the first bytes only: whatever follows it in a longer file stays. The whole
    // file is written afresh beside the old one and takes its place only once complete, so a full disk
    // or a removed folder leaves the old file (or none) rather than a short one.
    QByteArray bytes;
    QFile old(path);
    if (const Outcome opened = openRegularFile(old, QIODevice::ReadOnly); opened.ok) {
        bytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return Outcome::failure(old.errorString());
        old.close();
    } else if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        return opened;  // there but not readable as a file: it stays as it is
    }
    const QByteArray recordBytes = record.toBytes();
    if (bytes.size() < recordBytes.size())
        bytes.resize(recordBytes.size());
    bytes.replace(0, recordBytes.size(), recordBytes);
    return SafeFileWriter::writeWhole(path, bytes);
}

}  // namespace vantrel
