#pragma once
// What a file holds, or nothing when it cannot be read.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace vantrel {

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace vantrel
