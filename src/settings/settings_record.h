#pragma once
// DEFAULT.CFG: seven bytes at offset 0 that carry the port, the sampling period and the plot appearance
// from one run to the next. No header, version or checksum.
#include "datalog/sample_schedule.h"
#include "platform/outcome.h"
#include "platform/program_files.h"
#include "settings/plot_appearance.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrel {

// The sampling periods the rate menu offers, in seconds; the file stores one of them.
inline constexpr std::array<int, kSampleRates.size()> kSamplingPeriodsSeconds = [] {
    std::array<int, kSampleRates.size()> seconds{};
    for (std::size_t i = 0; i < kSampleRates.size(); ++i)
        seconds[i] = kSampleRates[i].periodMs / 1000;
    return seconds;
}();

struct SettingsRecord {
    static constexpr int kSize = 7;

    // The default set: what a missing or unreadable file gives, 01 01 00 00 00 00 01.
    std::int16_t port = 1;             // COM_PORT, 1..4
    std::int16_t samplingPeriod = 1;   // seconds, one of kSamplingPeriodsSeconds
    std::int16_t lineWidth = 0;        // 0..5
    std::int16_t lineStyleIndex = 0;   // 0..4
    std::int16_t pointStyleIndex = 0;  // 0..6
    bool fillToBase = false;
    bool gridLines = true;

    // Any bytes give a record of accepted values: a value that is not accepted takes the field's fallback,
    // a byte missing from a short file too (fill and grid then off). Bytes after the seventh are ignored.
    static SettingsRecord fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    int samplePeriodMs() const { return 1000 * samplingPeriod; }
    PlotAppearance appearance() const;
    // The record of the program's live state, as the exit writes it.
    static SettingsRecord fromState(int comPort, int samplePeriodMs, const PlotAppearance &appearance);

    friend bool operator==(const SettingsRecord &, const SettingsRecord &) = default;
};

// The path of DEFAULT.CFG in the program's folder.
QString settingsFilePath(const QString &programDir);

// LOAD_SETTINGS: the record to put into force at start-up. A missing or unreadable file gives the
// default set; the file is never created here. Never reports anything.
SettingsRecord LOAD_SETTINGS(const QString &programDir);

// SAVE_SETTINGS: writes the seven bytes at offset 0 of DEFAULT.CFG, creating it if needed; later bytes
// of a longer file stay. A failure says why the file could not be written, in the system's words; the
// window shows no message for it, and the exit goes on.
Outcome SAVE_SETTINGS(const QString &programDir, const SettingsRecord &record);

}  // namespace vantrel
