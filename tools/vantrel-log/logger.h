#pragma once
// vantrel-log's run: the window's Start, frame search, decoding and sampling schedule, with each
// sample written as a line the moment it is logged instead of shown, and the window's questions
// answered as a program without a window must.
#include "console.h"
#include "csv_columns.h"
#include "line_output.h"
#include "logger_options.h"

#include "platform/dialogs.h"
#include "session/session_view.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

namespace vantrel {

class Clock;
class LoggingSession;
class SerialLink;

// What vantrel-log says at a full buffer: it has no Clear command, so it says that logging ends and
// how to log on. `bufferFile` is --buffer's file, "" for none.
QString bufferFullText(const QString &bufferFile);

class Logger final : public QObject, private Dialogs, private SessionView {
    Q_OBJECT
public:
    Logger(const LoggerOptions &options, SerialLink &link, const Clock &clock, LineOutput &output, Console &console,
           QObject *parent = nullptr);
    ~Logger() override;

    // Takes the buffer file and its lock, writes the CSV header, opens the port and starts sampling.
    // False when logging cannot start; the reason has been told and exitStatus() is set.
    bool start();
    // Ends after the last whole line: port closed, the buffer file completed, finished() emitted once.
    void finish(int status);
    bool isFinished() const { return finished_; }
    int exitStatus() const { return exitStatus_; }
    qint64 samplesWritten() const { return written_; }

    // Tests only: one tick of the sampling timer, now.
    void tickForTest();

signals:
    void finished(int status);

private:
    void writeLine(const QByteArray &line);
    void showStatus();
    void checkDeadline();
    MessageAnswer message(const MessageRequest &request) override;
    QString portNamed(const QString &text) const;
    QString saveFileName(const SaveRequest &) override { return {}; }
    bool print(QPrinter &, const PrintRequest &, int &) override { return false; }

    // What the session shows: a logger has no window, so most of it is nothing to do.
    void showRunCommands(bool) override {}
    void showPortMenus(bool) override {}
    void showReading() override;
    void showLinkNoise(bool noisy) override;
    void stopGauge() override {}
    void restartGraph() override {}
    void showLogWindow(const LogWindowUpdate &) override {}
    void showMemoryBar(const MemoryBarUpdate &) override {}
    void plotSample(Reading &, RunState &, const std::optional<LoggedSample> &) override {}
    void hideReading() override {}
    void showLogFileName(const QString &) override {}
    void clearGraph() override {}
    void sampleLogged(const LoggedSample &sample, std::optional<RunEnd> ended) override;
    void runEnded(RunEnd why) override;
    void alarmStarted(const AlarmRecord &alarm) override;
    void alarmEnded(const AlarmRecord &alarm) override;
    void showAlarmCommandTrouble(const QString &text) override;
    void alarmsCleared() override {}

    LoggerOptions options_;
    SerialLink &link_;
    const Clock &clock_;
    LineOutput &output_;
    Console &console_;

    LoggingSession *session_;  // with a buffer only with --buffer
    QTimer statusTimer_;
    QTimer deadlineTimer_;
    QDeadlineTimer deadline_;

    CsvColumns csvColumns_ = CsvColumns::WithUtcOffset;  // those of the file appended to
    qint64 written_ = 0;
    QString lastValue_;      // the last sample's value and unit, for the status line
    bool anyFrame_ = false;  // a frame of the meter was accepted in this run
    bool silent_ = false;    // the no-data warning was given and no frame has come since
    bool finished_ = false;
    int exitStatus_ = 0;
};

}  // namespace vantrel
