// libFuzzer target: the settings loader over arbitrary DEFAULT.CFG contents of any length.
// Whatever the file holds, every field must come out as one of its menu's values, and saving
// what was loaded must load back the same.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "settings/settings_record.h"

using namespace vantrel;

namespace {

bool valid(const SettingsRecord &r)
{
    const bool period = std::find(kSamplingPeriodsSeconds.begin(), kSamplingPeriodsSeconds.end(), r.samplingPeriod)
                        != kSamplingPeriodsSeconds.end();
    return r.port >= 1 && r.port <= 4 && period && r.lineWidth >= 0 && r.lineWidth <= 5 && r.lineStyleIndex >= 0
           && r.lineStyleIndex <= 4 && r.pointStyleIndex >= 0 && r.pointStyleIndex <= 6;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(settingsFilePath(dir.path()));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
            return 0;
    }
    const SettingsRecord loaded = LOAD_SETTINGS(dir.path());
    if (!valid(loaded) || !(SettingsRecord::fromBytes(contents) == loaded))
        std::abort();
    if (!SAVE_SETTINGS(dir.path(), loaded).ok || !(LOAD_SETTINGS(dir.path()) == loaded))
        std::abort();
    // A longer file keeps what follows the record.
    QFile file(settingsFilePath(dir.path()));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray after = file.readAll();
    if (contents.size() > SettingsRecord::kSize
        && after.mid(SettingsRecord::kSize) != contents.mid(SettingsRecord::kSize))
        std::abort();
    return 0;
}
