#include "logger.h"
#include "output_start.h"

#include "datalog/buffer_lock.h"
#include "datalog/csv_export.h"
#include "datalog/sample_text.h"
#include "meter/run_messages.h"
#include "meter/serial_link.h"
#include "session/alarm_text.h"
#include "session/logging_session.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr int kStatusRefreshMs = 1000;
// A QTimer counts in int milliseconds; a longer --duration is waited for in steps.
constexpr qint64 kLongestWaitMs = 3'600'000;

QString hms(qint64 ms)
{
    const qint64 s = (ms + 999) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString bufferFullText(const QString &bufferFile)
{
    const QString samples =
        QStringLiteral("%1,%2").arg(kBufferSamples / 1000).arg(kBufferSamples % 1000, 3, 10, QLatin1Char('0'));
    if (bufferFile.isEmpty())
        return QStringLiteral("Buffer Full! This run has logged %1 samples, as many as a sample buffer holds, so "
                              "logging ends here; run vantrel-log again to log on.")
            .arg(samples);
    return QStringLiteral("Buffer Full! %1 holds %2 samples, as many as a sample buffer holds, so logging ends "
                          "here; to log on, run vantrel-log again with --buffer naming a new file.")
        .arg(bufferFile, samples);
}

Logger::Logger(const LoggerOptions &options, SerialLink &link, const Clock &clock, LineOutput &output, Console &console,
               QObject *parent)
    : QObject(parent), options_(options), link_(link), clock_(clock), output_(output), console_(console),
      session_(new LoggingSession({options_.buffer, false}, link, *this, clock, *this, this)), statusTimer_(this),
      deadlineTimer_(this)
{
    session_->chooseRate(options_.periodMs);
    session_->choosePort(options_.comPort);
    // The limits hold for whatever function the meter is in.
    AlarmLimits limits;
    limits.functions.fill(options_.limits);
    session_->setLimits(limits);
    statusTimer_.setInterval(kStatusRefreshMs);
    connect(&statusTimer_, &QTimer::timeout, this, &Logger::showStatus);
    deadlineTimer_.setSingleShot(true);
    connect(&deadlineTimer_, &QTimer::timeout, this, &Logger::checkDeadline);

    connect(&link_, &SerialLink::deviceLost, this, [this] {
        console_.say(QStringLiteral("%1 is gone; looking for it again every 2 s").arg(options_.portName()));
    });
    connect(&link_, &SerialLink::deviceRestored, this,
            [this] { console_.say(QStringLiteral("%1 is back").arg(options_.portName())); });
}

Logger::~Logger() = default;

bool Logger::start()
{
    auto refuse = [this](const QString &message) {
        console_.say(message);
        finished_ = true;
        exitStatus_ = 1;
        return false;
    };
    // Before anything else is touched: an output that is not to be appended to is the whole run's.
    if (options_.format == LogFormat::Csv) {
        const std::optional<CsvColumns> columns = takeCsvColumns(output_, console_);
        if (!columns) {
            finished_ = true;
            exitStatus_ = 1;
            return false;
        }
        csvColumns_ = *columns;
    } else if (!takeTextOutput(output_, console_)) {
        finished_ = true;
        exitStatus_ = 1;
        return false;
    }
    // Taken before the file is touched, so a copy that logs into it already keeps its blocks.
    const OutcomeOf<QString> taken = session_->takeBuffer(options_.takeOverLock);
    if (!taken.ok)
        return refuse(session_->bufferLockedElsewhere()
                          ? taken.message
                                + QStringLiteral(" If no copy of Vantrel logs into it now, --take-over-lock "
                                                 "takes the lock over.")
                          : taken.message);
    if (!taken.value.isEmpty())
        console_.say(taken.value + QStringLiteral(" That lock is taken over."));
    // A run this logger or the window left behind in the file goes on, as the window's default answer has it.
    if (const RecoveryReport recovered = session_->recoverRun(false); recovered.recovered > 0)
        console_.say(recovered.text);
    session_->START_ACQUISITION();
    if (!session_->run().RUNNING) {
        finished_ = true;
        exitStatus_ = 1;
        return false;
    }
    // After the port opened: a start that fails leaves the output as it was.
    if (options_.format == LogFormat::Csv && output_.startsEmpty()) {
        writeLine(csvHeaderLine());
        if (finished_)
            return false;
    }
    if (options_.durationMs > 0) {
        deadline_ = QDeadlineTimer(options_.durationMs, Qt::PreciseTimer);
        checkDeadline();
    }
    if (console_.isTerminal())
        statusTimer_.start();
    else
        console_.say(QStringLiteral("logging %1 every %2 s to %3")
                         .arg(options_.portName())
                         .arg(options_.periodMs / 1000)
                         .arg(output_.name()));
    showStatus();
    return true;
}

void Logger::finish(int status)
{
    if (finished_)
        return;
    finished_ = true;
    // A timed or counted run that read nothing of the meter did not do what it was asked, whatever
    // bytes arrived.
    if (status == 0 && !anyFrame_ && (options_.samples > 0 || options_.durationMs > 0)) {
        console_.say(QStringLiteral("no frame of the meter came from %1 in this run").arg(options_.portName()));
        status = 1;
    }
    exitStatus_ = status;
    session_->shutDown();
    statusTimer_.stop();
    deadlineTimer_.stop();
    console_.clearStatus();
    const BufferWrite whole = session_->writeWholeBuffer();
    if (!whole.rewriteNotice.isEmpty())
        console_.say(whole.rewriteNotice);
    if (!whole.written.ok) {
        console_.say(QStringLiteral("cannot write the buffer file %1 (%2); the samples missing from it are in "
                                    "the log lines only")
                         .arg(options_.buffer, whole.written.message));
        exitStatus_ = std::max(exitStatus_, 1);
    }
    emit finished(exitStatus_);
}

void Logger::checkDeadline()
{
    if (finished_ || options_.durationMs <= 0)
        return;
    const qint64 left = deadline_.remainingTime();
    if (left <= 0) {
        finish(0);
        return;
    }
    deadlineTimer_.start(int(std::min(left, kLongestWaitMs)));
}

void Logger::tickForTest()
{
    session_->SAMPLE_TIMER_Timer();
}

void Logger::sampleLogged(const LoggedSample &sample, std::optional<RunEnd> ended)
{
    if (finished_)
        return;
    const SampleRecord &record = sample.record;
    if (options_.format == LogFormat::Csv) {
        writeLine(csvSampleLineIn(csvColumns_, record, sample.stamp.date, sample.stamp.utcOffset));
    } else {
        char bytes[kMaxLineBytes];
        writeLine(QByteArray(bytes, writeExportLine(record, bytes) - bytes));
    }
    if (finished_)
        return;
    ++written_;
    lastValue_ = RECORD_VALUE_TEXT(record) + RECORD_UNIT_TEXT(record);
    showStatus();

    // A full buffer ends the run as --samples would, after its message; a block that could not be
    // written ends it too, since a run that cannot reach its file must not go on unseen.
    if (ended == RunEnd::WriteFailed) {
        finish(1);
    } else if (ended == RunEnd::LimitAlarm) {
        // Logging ended as it was asked to, so the status is that of any end asked for; the last line
        // is what tells a run that an alarm stopped from one that ran its course.
        const AlarmRecord &alarm = session_->alarms().last();
        console_.say(QStringLiteral("logging stopped by the alarm at %1 (%2) after %3 sample%4")
                         .arg(sampleStampText(alarm.start), alarmLimitText(alarm))
                         .arg(written_)
                         .arg(written_ == 1 ? "" : "s"));
        finish(0);
    } else if (ended == RunEnd::BufferFull || (options_.samples > 0 && written_ >= options_.samples)) {
        finish(0);
    }
}

void Logger::runEnded(RunEnd)
{
    // The run ended from within (a first frame in relative mode): logging ends once its message is out.
    if (!finished_)
        QMetaObject::invokeMethod(
            this, [this] { finish(1); }, Qt::QueuedConnection);
}

void Logger::alarmStarted(const AlarmRecord &alarm)
{
    console_.say(alarmStartText(alarm));
}

void Logger::alarmEnded(const AlarmRecord &alarm)
{
    console_.say(alarmEndText(alarm));
}

void Logger::showAlarmCommandTrouble(const QString &text)
{
    console_.say(QStringLiteral("warning: ") + text);
}

void Logger::showLinkNoise(bool noisy)
{
    console_.say(noisy ? QStringLiteral("warning: ") + linkNoiseText(options_.portName())
                       : framesBackText(options_.portName()));
}

void Logger::showReading()
{
    anyFrame_ = true;
    if (silent_) {
        silent_ = false;
        console_.say(QStringLiteral("data from %1 again").arg(options_.portName()));
    }
}

void Logger::writeLine(const QByteArray &line)
{
    const Outcome written = output_.write(line);
    if (written.ok)
        return;
    if (written.message.isEmpty()) {
        finish(0);  // the reader has all it wanted (| head)
        return;
    }
    console_.say(QStringLiteral("cannot write %1: %2").arg(output_.name(), written.message));
    finish(1);
}

void Logger::showStatus()
{
    if (!console_.isTerminal() || finished_)
        return;
    QString status =
        QStringLiteral("%1  %2  %3 sample%4")
            .arg(options_.portName(), lastValue_.isEmpty() ? QStringLiteral("waiting for the meter") : lastValue_)
            .arg(written_)
            .arg(written_ == 1 ? "" : "s");
    qint64 left = -1;
    if (options_.samples > 0)
        left = (options_.samples - written_) * options_.periodMs;
    if (options_.durationMs > 0)
        left = left < 0 ? deadline_.remainingTime() : std::min(left, deadline_.remainingTime());
    if (left >= 0)
        status += QStringLiteral("  %1 to go").arg(hms(left));
    console_.setStatus(status);
}

QString Logger::portNamed(const QString &text) const
{
    // A refused Start is told as the window tells it, "Cannot open COM 1!", alone or as the first line
    // of a question; a device named by --port is named in its place, and the lines are one.
    const QString com = cannotOpenComText(session_->run().COM_PORT);
    if (!text.startsWith(com) || (text.size() > com.size() && text[com.size()] != u'\n'))
        return text;
    const QString port =
        options_.devicePath.isEmpty() ? com : QStringLiteral("Cannot open %1!").arg(options_.devicePath);
    return text.size() == com.size() ? port : port + u' ' + text.mid(com.size() + 1);
}

MessageAnswer Logger::message(const MessageRequest &request)
{
    if (request.buttons == MessageButtons::YesNo) {
        // Nobody is there to answer: each question gets the answer that loses and takes over nothing,
        // and a lock is taken over only as --take-over-lock asks.
        const bool takeOver = options_.takeOverLock && request.text.endsWith(QLatin1String(kTakeOverLockQuestion));
        const MessageAnswer answer = takeOver ? MessageAnswer::Yes : request.unattendedAnswer;
        if (request.text != QLatin1String(kNoDataQuestion)) {
            console_.say(portNamed(request.text)
                         + (answer == MessageAnswer::Yes ? QStringLiteral(" Yes.") : QStringLiteral(" No.")));
            return answer;
        }
        // The watchdog's, whose Yes logs on: the warning is given once for each silence, not every 15 s
        // of it.
        if (!silent_) {
            silent_ = true;
            console_.say(QStringLiteral("warning: no data from %1 for %2 s; logging goes on when it is back")
                             .arg(options_.portName())
                             .arg(AcquisitionControl::kWatchdogMs / 1000));
        }
        return answer;
    }
    QString text = portNamed(request.text);
    // The window's sentence asks for its Clear command, which vantrel-log does not have: it ends, and
    // the user logs on into another file.
    if (text == QLatin1String(kBufferFullMessage))
        text = bufferFullText(options_.buffer);
    if (!request.detail.isEmpty())
        text += u' ' + request.detail;
    console_.say(text);
    return MessageAnswer::Ok;
}

}  // namespace vantrel
