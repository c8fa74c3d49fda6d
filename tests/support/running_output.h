#pragma once
// What the test build of the program (vantrel-running, vantrel_running.cpp) says on its standard
// output, read as it comes: one reader for every test that runs it as a process of its own.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace vantrel {

// A "sample <count> <record in hex> <date>" line: a sample kept in the buffer.
struct KeptSample {
    qint64 count = 0;   // the samples the buffer holds with it
    QByteArray record;  // its 8 bytes in hex
    QString date;       // ISO 8601
};

struct RunningOutput {
    qint64 offered = -1;   // "box: The last run did not end: N samples ...": the run offered back
    qint64 taken = -1;     // "buffer N": what the buffer held once the window was shown
    qint64 samples = 0;    // the count of the last sample kept
    QString title;         // "title <title>", once the window is shown
    bool forward = false;  // "forward": another start of the meter asked the window to the front
    QStringList boxes;     // the text of every "box: <text>" line

    // Takes in what `process` has written since the last call, each line once it is whole; the samples
    // of the lines read now are handed back, oldest first.
    QList<KeptSample> readFrom(QProcess &process)
    {
        static const QRegularExpression question(QStringLiteral("^box: The last run did not end: (\\d+) sample"));
        static const QRegularExpression sample(QStringLiteral("^sample (\\d+) ([0-9a-f]{16}) (\\S*)$"));
        QList<KeptSample> kept;
        pending_ += process.readAllStandardOutput();
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            if (line.startsWith(QLatin1String("box: ")))
                boxes << line.mid(5);
            if (const auto m = question.match(line); m.hasMatch()) {
                offered = m.captured(1).toLongLong();
            } else if (line.startsWith(QLatin1String("title "))) {
                title = line.mid(6);
            } else if (line.startsWith(QLatin1String("buffer "))) {
                taken = line.mid(7).toLongLong();
            } else if (line == u"forward") {
                forward = true;
            } else if (const auto s = sample.match(line); s.hasMatch()) {
                samples = s.captured(1).toLongLong();
                kept.append({samples, s.captured(2).toLatin1(), s.captured(3)});
            }
        }
        return kept;
    }

private:
    QByteArray pending_;
};

}  // namespace vantrel
