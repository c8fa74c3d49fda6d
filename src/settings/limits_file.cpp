/*
 * Keeps the alarm limits in a text file of the program's folder, one line per function that
 * differs from the default. Saving turns the limits into tab-separated fields and writes them
 * whole; loading reads them back through makeFunctionLimits. Loading reports no error: an
 * unreadable or oversized file gives default limits, and a bad line costs only its own function.
 */
#include "settings/limits_file.h"

#include "platform/program_files.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

#include <QDir>

namespace vantrel {

namespace {

constexpr int kFixedFields = 5;  // function, high, low, hysteresis, stop
constexpr char kFieldSeparator = '\t';
constexpr char kLineEnd = '\n';

// Percent-encoding turns a tab into %09 and a line feed into %0A, so text from the user cannot
// split a field or a line.
QByteArray encodeField(const QString &text)
{
    return text.toUtf8().toPercentEncoding();
}

QString decodeField(const QByteArray &field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

}  // namespace

QString limitsFilePath(const QString &programDir)
{
    return ownFilePath(programDir, kLimitsFileName);
}

QByteArray limitsToBytes(const AlarmLimits &limits)
{
    QByteArray bytes;
    for (std::size_t i = 0; i < limits.functions.size(); ++i) {
        const FunctionLimits &f = limits.functions[i];
        if (f == FunctionLimits{})
            continue;
        // With high 5, no low, hysteresis 0.1 and stop set, function 3 gives the fields 3, 5, an
        // empty one, 0.1 and 1; the command's arguments follow.
        QByteArrayList fields{QByteArray::number(qulonglong(i)), encodeField(f.high ? f.high->text : QString()),
                              encodeField(f.low ? f.low->text : QString()), encodeField(f.hysteresis.text),
                              f.stopRun ? "1" : "0"};
        for (const QString &arg : f.command)
            fields << encodeField(arg);
        bytes += fields.join(kFieldSeparator) + kLineEnd;
    }
    return bytes;
}

AlarmLimits limitsFromBytes(const QByteArray &bytes)
{
    AlarmLimits limits;
    for (const QByteArray &line : bytes.split(kLineEnd)) {
        const QByteArrayList fields = line.split(kFieldSeparator);
        // Also drops the empty piece that split leaves after the last line end.
        if (fields.size() < kFixedFields)
            continue;
        bool ok = false;
        const uint function = fields[0].toUInt(&ok);
        // The range check must come before the index is used below.
        if (!ok || function >= limits.functions.size() || (fields[4] != "0" && fields[4] != "1"))
            continue;
        OutcomeOf<FunctionLimits> read =
            makeFunctionLimits(decodeField(fields[1]), decodeField(fields[2]), decodeField(fields[3]));
        if (!read.ok)
            continue;
        read.value.stopRun = fields[4] == "1";
        for (qsizetype i = kFixedFields; i < fields.size(); ++i)
            read.value.command << decodeField(fields[i]);
        // When a function has two valid lines, the later one wins.
        limits.functions[function] = read.value;
    }
    return limits;
}

AlarmLimits loadLimits(const QString &programDir)
{
    // One byte over the limit is asked for, so that a file too long shows as such and is not taken
    // cut short.
    const OutcomeOf<QByteArray> bytes = readRegularFile(limitsFilePath(programDir), kLimitsFileMaxBytes + 1);
    if (!bytes.ok || bytes.value.size() > kLimitsFileMaxBytes)
        return AlarmLimits{};
    return limitsFromBytes(bytes.value);
}

Outcome saveLimits(const QString &programDir, const AlarmLimits &limits)
{
    const QString path = limitsFilePath(programDir);
    const Outcome step = SafeFileWriter::writeWhole(path, limitsToBytes(limits));
    if (step.ok)
        return step;
    return Outcome::failure(
        QStringLiteral("The limits could not be saved in %1: %2.").arg(QDir::toNativeSeparators(path), step.message));
}

}  // namespace vantrel
