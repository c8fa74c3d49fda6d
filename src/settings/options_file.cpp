/*
 * Keeps the program's options as "name=value" text in a file of its own. Loading reads a bounded
 * number of bytes and parses them over the defaults, so only a recognised line changes anything.
 * Saving builds the whole text before the writer is called. Both directions use the same name and
 * value constants.
 */
#include "settings/options_file.h"

#include "platform/program_files.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

#include <QDir>

namespace vantrel {

namespace {

constexpr char kXAxisName[] = "xAxis";
constexpr char kXAxisTime[] = "time";
constexpr char kXAxisSamples[] = "samples";

}  // namespace

QString optionsFilePath(const QString &programDir)
{
    return QDir(programDir).filePath(QLatin1StringView(kOptionsFileName));
}

QByteArray optionsToBytes(const ProgramOptions &options)
{
    return QByteArray(kXAxisName) + '=' + (options.timeOfDayAxis ? kXAxisTime : kXAxisSamples) + '\n';
}

ProgramOptions optionsFromBytes(const QByteArray &bytes)
{
    ProgramOptions options;
    for (const QByteArray &raw : bytes.split('\n')) {
        // Trimming also drops the carriage return of a file edited with CRLF line ends.
        const QByteArray line = raw.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray name = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // An unknown value leaves the option as it stands, and the last accepted line wins.
        if (name == kXAxisName && (value == kXAxisTime || value == kXAxisSamples))
            options.timeOfDayAxis = value == kXAxisTime;
    }
    return options;
}

ProgramOptions loadOptions(const QString &programDir)
{
    // One byte past the limit is asked for: 16384 bytes are still parsed, while 16385 show that
    // the file is too long.
    const OutcomeOf<QByteArray> bytes = readRegularFile(optionsFilePath(programDir), kOptionsFileMaxBytes + 1);
    if (!bytes.ok || bytes.value.size() > kOptionsFileMaxBytes)
        return ProgramOptions{};
    return optionsFromBytes(bytes.value);
}

Outcome saveOptions(const QString &programDir, const ProgramOptions &options)
{
    const QString path = optionsFilePath(programDir);
    const Outcome step = SafeFileWriter::writeWhole(path, optionsToBytes(options));
    if (step.ok)
        return step;
    return Outcome::failure(
        QStringLiteral("The options could not be saved in %1: %2.").arg(QDir::toNativeSeparators(path), step.message));
}

}  // namespace vantrel
