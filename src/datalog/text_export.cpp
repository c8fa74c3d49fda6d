#include "datalog/text_export.h"

#include <QDir>
#include <QFileInfo>

#include "datalog/block_source.h"
#include "datalog/buffer_lock.h"
#include "datalog/sample_text.h"
#include "platform/program_files.h"
#include "platform/safe_file_writer.h"

namespace vantrel {

namespace {

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

OutcomeOf<QString> failure(const QString &target, const QString &reason)
{
    return OutcomeOf<QString>::failure(
        QStringLiteral("Cannot save the data log to %1: %2").arg(nativeName(target), reason));
}

bool writeLines(SafeFileWriter &file, const SampleRecord *records, int count, QByteArray &scratch)
{
    char *out = scratch.data();
    for (int i = 0; i < count; ++i)
        out = writeExportLine(records[i], out);
    const qint64 size = out - scratch.constData();
    return file.write(scratch.constData(), size);
}

}  // namespace

bool saveLogNeedsDialog(const TextExportNames &names)
{
    return names.TEXT_DIALOG_PATH.isEmpty() || names.TEXT_FILE_NAME.isEmpty();
}

SaveAsDialog saveAsDialog(const TextExportNames &names, const QString &programDir, const ExportKind &kind)
{
    return {QLatin1String(kind.title), QLatin1String(kind.filter),
            names.TEXT_DIALOG_PATH.isEmpty() ? programDir : names.TEXT_DIALOG_PATH};
}

bool namesNonFile(const QString &chosen)
{
    const QFileInfo info(chosen);
    return chosen.endsWith(QLatin1Char('/')) || (info.exists() && !info.isFile());
}

QString completeSuffix(const QString &chosen, const ExportKind &kind)
{
    if (chosen.isEmpty() || namesNonFile(chosen))
        return chosen;
    const QString name = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    // A leading dot names a hidden file, not a suffix.
    if (name.lastIndexOf(QLatin1Char('.')) > 0)
        return chosen;
    return chosen + QLatin1String(kind.suffix);
}

QString exportTargetRefusal(const QString &target, const QString &programDir, const ExportKind &kind)
{
    if (target.isEmpty())
        return failure(target, QStringLiteral("no file name was given.")).message;
    if (isOwnFile(target, programDir))
        return failure(target, QStringLiteral("this is one of Vantrel's own files. "
                                              "Choose another name for %1.")
                                   .arg(QLatin1String(kind.what)))
            .message;
    const QString node = SafeFileWriter::targetRefusal(target);
    if (!node.isEmpty())
        return failure(target, node + QStringLiteral(". Choose a file name.")).message;
    return QString();
}

QString replaceQuestionText(const QString &target)
{
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(nativeName(target));
}

OutcomeOf<QString> writeExport(const QString &target, const QString &programDir, const ExportKind &kind,
                               const std::function<QString(SafeFileWriter &)> &body)
{
    const QString refusal = exportTargetRefusal(target, programDir, kind);
    if (!refusal.isEmpty())
        return OutcomeOf<QString>::failure(refusal);
    SafeFileWriter file(target);
    if (!file.open()) {
        return failure(target, file.refusedTarget() ? file.errorString() + QStringLiteral(". Choose a file name.")
                                                    : file.errorString() + QLatin1Char('.'));
    }
    const QString reason = body(file);
    if (!reason.isEmpty()) {
        file.cancel();
        return failure(target, reason);
    }
    if (!file.commit())
        return failure(target, QStringLiteral("the file could not be written (%1).").arg(file.errorString()));
    return OutcomeOf<QString>::success(QLatin1String(kProgramCaption) + QStringLiteral(" - ") + target);
}

bool acceptChosenName(TextExportNames &names, const QString &chosen)
{
    if (chosen.isEmpty())
        return false;
    names.TEXT_DIALOG_PATH = chosen;
    names.TEXT_FILE_NAME = chosen;
    return true;
}

OutcomeOf<QString> WRITE_TEXT_LOG(const SampleBuffer &buffer, const QString &target, const QString &programDir)
{
    return writeExport(target, programDir, kTextExport, [&](SafeFileWriter &file) -> QString {
        QByteArray scratch(qsizetype(kBlockRecords) * kMaxLineBytes, Qt::Uninitialized);
        const QString writeError = QStringLiteral("the file could not be written (%1).");
        return forEachLoggedBlock(buffer, [&](const SampleRecord *records, int count) {
            return writeLines(file, records, count, scratch) ? QString() : writeError.arg(file.errorString());
        });
    });
}

}  // namespace vantrel
