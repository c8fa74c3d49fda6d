/*
 * Converts between meter numbers and the folders, titles and socket names that belong to them,
 * keeping no state and creating nothing on disk. Meter 1 is the special case throughout: its
 * folder is the base that the other meters' folders are built on. Text is turned into a number by
 * one strict parser, shared by folder names and the command line.
 */
#include "platform/meter_folders.h"

#include "platform/program_version.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace vantrel {

QString meterFolderName(int meter)
{
    return meter <= kFirstMeter ? QString() : QLatin1StringView(kMeterFolderPrefix) + QString::number(meter);
}

QString meterDir(const QString &metersDir, int meter)
{
    if (metersDir.isEmpty() || meter <= kFirstMeter)
        return metersDir;
    return QDir(metersDir).filePath(meterFolderName(meter));
}

std::optional<int> meterOfFolderName(const QString &name)
{
    const QLatin1StringView prefix(kMeterFolderPrefix);
    if (!name.startsWith(prefix))
        return std::nullopt;
    const std::optional<int> meter = parseMeterNumber(name.mid(prefix.size()));
    // METER1 is refused because meter 1 lives in the base folder itself.
    if (!meter || *meter == kFirstMeter)
        return std::nullopt;
    return meter;
}

QStringList meterFamily(const QString &programDir)
{
    if (programDir.isEmpty())
        return {};
    const QFileInfo dir(QDir::cleanPath(programDir));
    // From /a/METER3 the base is /a, while any other folder name is taken as the base itself.
    const QString metersDir = meterOfFolderName(dir.fileName()) ? dir.path() : dir.filePath();
    QStringList family{programDir};
    for (int meter = kFirstMeter; meter <= kLastMeter; ++meter) {
        const QString other = meterDir(metersDir, meter);
        if (QDir::cleanPath(other) != dir.filePath())
            family << other;
    }
    return family;
}

ProgramFolders meterFolders(const ProgramFolders &located, int meter)
{
    ProgramFolders folders = located;
    // Going through metersDirOf lets folders already made for one meter be passed in again without
    // nesting METER3 inside METER2.
    folders.metersDir = metersDirOf(located);
    folders.meter = meter;
    folders.programDir = meterDir(folders.metersDir, meter);
    return folders;
}

std::optional<int> parseMeterNumber(const QString &text)
{
    // Digits only: no sign, no blank, no leading zero ("02" would name METER02, a folder of no meter).
    if (text.isEmpty() || text.size() > 2 || text.front() == u'0')
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int meter = text.toInt();
    return isMeter(meter) ? std::optional<int>(meter) : std::nullopt;
}

QString meterNumberError(const QString &text)
{
    // The user's text is filled in last, so a %1 typed in it is not replaced.
    return QStringLiteral("--meter takes a meter's number, %1 to %2, not '%3'")
        .arg(kFirstMeter)
        .arg(kLastMeter)
        .arg(text);
}

QString meterName(int meter)
{
    return QStringLiteral("Meter %1").arg(meter);
}

QString meterWindowTitle(const QString &caption, int meter, bool otherMeterOpen)
{
    const QLatin1StringView program(kProgramCaption);
    if ((meter == kFirstMeter && !otherMeterOpen) || !caption.startsWith(program))
        return caption;
    return program + QStringLiteral(" - ") + meterName(meter) + caption.mid(program.size());
}

QString meterServerName(const QString &meterDir, quint32 userId, const QString &display)
{
    // A socket's path is short (108 bytes), and the folder's name may be long: its digest stands for it.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Made absolute and cleaned first, so that a relative path or a trailing slash still yields
    // the same name.
    hash.addData(QDir::cleanPath(QDir(meterDir).absolutePath()).toUtf8());
    // The separator keeps folder and display apart: /a with b:0 would otherwise hash like /ab with
    // :0.
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(display.toUtf8());
    return QStringLiteral("vantrel-%1-%2").arg(userId).arg(QString::fromLatin1(hash.result().toHex().left(24)));
}

}  // namespace vantrel
