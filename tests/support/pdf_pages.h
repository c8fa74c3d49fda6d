#pragma once
// Counting the pages of a PDF that Qt wrote, for tests that print to a file.
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace vantrel {

// One "/Type /Page" dictionary per page ("/Type /Pages" is the page tree); -1 when the file cannot be read.
inline int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s])"))));
}

}  // namespace vantrel
