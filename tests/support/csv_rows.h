#pragma once
// The rows of a CSV file as a real CSV parser reads them: Python's csv module, strict, so a malformed
// quote fails the read. Empty when python3 cannot run or the file does not parse (with a warning).
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStringList>

namespace vantrel {

using Rows = QList<QStringList>;

inline Rows parsedByPython(const QString &path)
{
    static const char script[] = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!python.waitForStarted()) {
        qWarning("python3 could not be started (scripts/deps.sh installs it)");
        return {};
    }
    python.waitForFinished(60000);
    if (python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    Rows rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue &f : row.toArray())
            fields << f.toString();
        rows << fields;
    }
    return rows;
}

}  // namespace vantrel
