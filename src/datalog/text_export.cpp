#include "datalog/text_export.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>

#include "datalog/block_source.h"
#include "datalog/buffer_lock.h"
#include "datalog/sample_text.h"
#include "platform/program_files.h"

namespace {

// The path a name will really reach: symbolic links and "." / ".." resolved, even for a file
// that does not exist yet.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString dir = info.absoluteDir().canonicalPath();
    return dir.isEmpty() ? info.absoluteFilePath() : dir + QLatin1Char('/') + info.fileName();
}

bool isOwnFile(const QString &target, const QString &programDir)
{
    const QString resolved = resolvedPath(target);
    for (const char *name : {kBufferFileName, SETTINGS_FILE_NAME, kBufferLockFileName})
        if (resolved == resolvedPath(programDir + QLatin1Char('/') + QLatin1String(name)))
            return true;
    return false;
}

QString nativeName(const QString &path) { return QDir::toNativeSeparators(path); }

ExportResult failure(const QString &target, const QString &reason)
{
    ExportResult r;
    r.message = QStringLiteral("Cannot save the data log to %1: %2").arg(nativeName(target), reason);
    return r;
}

bool writeLines(QSaveFile &file, const SampleRecord *records, int count, QByteArray &scratch)
{
    char *out = scratch.data();
    for (int i = 0; i < count; ++i)
        out = writeExportLine(records[i], out);
    const qint64 size = out - scratch.constData();
    return file.write(scratch.constData(), size) == size;
}

} // namespace

bool saveLogNeedsDialog(const TextExportNames &names)
{
    return names.TEXT_DIALOG_PATH.isEmpty() || names.TEXT_FILE_NAME.isEmpty();
}

SaveAsDialog saveAsDialog(const TextExportNames &names, const QString &programDir)
{
    return {QStringLiteral("Save As"), QStringLiteral("*.txt"),
            names.TEXT_DIALOG_PATH.isEmpty() ? programDir : names.TEXT_DIALOG_PATH};
}

bool acceptChosenName(TextExportNames &names, const QString &chosen)
{
    if (chosen.isEmpty())
        return false;
    names.TEXT_DIALOG_PATH = chosen;
    names.TEXT_FILE_NAME = chosen;
    return true;
}

ExportResult WRITE_TEXT_LOG(const SampleBuffer &buffer, const QString &TEXT_FILE_NAME, const QString &programDir)
{
    if (TEXT_FILE_NAME.isEmpty())
        return failure(TEXT_FILE_NAME, QStringLiteral("no file name was given."));
    if (isOwnFile(TEXT_FILE_NAME, programDir))
        return failure(TEXT_FILE_NAME, QStringLiteral("this is one of Vantrel's own files. "
                                                      "Choose another name for the text log."));

    QSaveFile file(TEXT_FILE_NAME);
    if (!file.open(QIODevice::WriteOnly))
        return failure(TEXT_FILE_NAME, file.errorString() + QLatin1Char('.'));

    QByteArray scratch(qsizetype(kBlockRecords) * kMaxLineBytes, Qt::Uninitialized);
    const QString writeError = QStringLiteral("the file could not be written (%1).");
    {
        BlockSource source(buffer);
        std::array<SampleRecord, kBlockRecords> records;
        for (int b = 0; b < buffer.BLOCK_COUNT; ++b) {
            if (source.read(b, records.data()) != kBlockRecords) {
                file.cancelWriting();
                return failure(TEXT_FILE_NAME,
                               QStringLiteral("block %1 of the sample buffer file %2 could not be read whole.")
                                   .arg(b + 1)
                                   .arg(nativeName(buffer.filePath)));
            }
            if (!writeLines(file, records.data(), kBlockRecords, scratch)) {
                const QString reason = writeError.arg(file.errorString());
                file.cancelWriting();
                return failure(TEXT_FILE_NAME, reason);
            }
        }
    }
    const int current = std::clamp<int>(buffer.BLOCK_POS - 1, 0, kBlockRecords);
    if (!writeLines(file, buffer.BLOCK_RECORDS.data(), current, scratch) || !file.commit()) {
        const QString reason = writeError.arg(file.errorString());
        file.cancelWriting();
        return failure(TEXT_FILE_NAME, reason);
    }

    ExportResult ok;
    ok.ok = true;
    ok.caption = QLatin1String(kProgramCaption) + QStringLiteral(" - ") + TEXT_FILE_NAME;
    return ok;
}
