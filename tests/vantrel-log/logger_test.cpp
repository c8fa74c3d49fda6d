// vantrel-log in process: its command line, and its runs on a fake port and a fake clock: the dates
// across midnights, the buffer file read back by the window's page reader, and the runs it refuses.
#include "buffer_fixture.h"
#include "fake_clock.h"
#include "fake_serial_link.h"
#include "file_faults.h"
#include "logger.h"
#include "logger_options.h"
#include "run_dump.h"

#include "datalog/buffer_lock.h"
#include "datalog/page_reader.h"
#include "datalog/sample_text.h"
#include "meter/acquisition.h"
#include "meter/decode_reading.h"
#include "meter/frame_encoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

QByteArray frameOf(const QString &digits, bool rel = false)
{
    MeterDisplay d;
    d.digits = digits;
    d.rel = rel;
    return encodeFrame(d);
}

// A logger on a fake port, a fake clock and a file for its lines and one for its messages.
struct Rig {
    QTemporaryDir dir;
    FakeClock clock{23 * 3600 + 59 * 60 + 58.1, QDate(2026, 12, 31)};
    FakeSerialLink link;
    std::unique_ptr<LineOutput> output;
    int errFd = -1;
    std::unique_ptr<Console> console;
    std::unique_ptr<Logger> logger;
    int status = -1;

    explicit Rig(LoggerOptions options, const QString &outputName = QStringLiteral("out"))
    {
        output = LineOutput::append(outputName.startsWith(u'/') ? outputName : path(outputName)).value;
        errFd = ::open(QFile::encodeName(path(QStringLiteral("err"))).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        console = std::make_unique<Console>(errFd, false);
        logger = std::make_unique<Logger>(options, link, clock, *output, *console);
        QObject::connect(logger.get(), &Logger::finished, [this](int s) { status = s; });
    }
    ~Rig()
    {
        logger.reset();
        ::close(errFd);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray out() const { return fileBytes(path(QStringLiteral("out"))); }
    QString err() const { return QString::fromLocal8Bit(fileBytes(path(QStringLiteral("err")))); }

    // One sample a second: a frame 0.1 s into the second, the tick 0.2 s later.
    void sample(const QString &digits)
    {
        link.feed(frameOf(digits));
        clock.advance(0.2);
        logger->tickForTest();
        clock.advance(0.8);
    }
};

}  // namespace

class LoggerTest : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");  // LoggerCommandLine::Action
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("periodMs");
        QTest::addColumn<qint64>("samples");
        QTest::addColumn<qint64>("durationMs");
        using A = LoggerCommandLine::Action;
        const int run = int(A::Run), bad = int(A::UsageError);
        QTest::newRow("defaults") << QStringList{} << run << "COM1" << 1000 << qint64(0) << qint64(0);
        QTest::newRow("all") << QStringList{"--port",     "COM3",     "--rate",   "60",        "--format",
                                            "csv",        "--output", "x",        "--samples", "10",
                                            "--duration", "1.5h",     "--buffer", "b"}
                             << run << "COM3" << 60000 << qint64(10) << qint64(5'400'000);
        QTest::newRow("= and short") << QStringList{"--port=/dev/ttyUSB0", "-r", "5", "-n", "3", "-d", "2d"} << run
                                     << "/dev/ttyUSB0" << 5000 << qint64(3) << qint64(2 * 86'400'000);
        QTest::newRow("short with the value joined")
            << QStringList{"-n1", "-r10", "-pCOM2", "-d15m"} << run << "COM2" << 10000 << qint64(1) << qint64(900'000);
        QTest::newRow("com in lower case")
            << QStringList{"--port", "com4"} << run << "COM4" << 1000 << qint64(0) << qint64(0);
        QTest::newRow("help wins") << QStringList{"--samples", "2", "--help"} << int(A::Help) << "COM1" << 1000
                                   << qint64(2) << qint64(0);
        QTest::newRow("limits") << QStringList{"--high", "5.25",       "--low=4.75",    "--hysteresis",
                                               "10m",    "--on-alarm", "/bin/notify me"}
                                << run << "COM1" << 1000 << qint64(0) << qint64(0);
        QTest::newRow("duration rounded to the millisecond")
            << QStringList{"-d", "0.0015s"} << run << "COM1" << 1000 << qint64(0) << qint64(2);
        QTest::newRow("duration of 1 ms")
            << QStringList{"-d", ".001s"} << run << "COM1" << 1000 << qint64(0) << qint64(1);
        QTest::newRow("a meter") << QStringList{"--meter", "2", "--take-over-lock"} << run << "COM1" << 1000
                                 << qint64(0) << qint64(0);
        QTest::newRow("version") << QStringList{"-V"} << int(A::Version) << "COM1" << 1000 << qint64(0) << qint64(0);
        for (const auto &[name, args] : std::initializer_list<std::pair<const char *, QStringList>>{
                 {"COM5", {"--port", "COM5"}},
                 {"bare device name", {"--port", "ttyUSB0"}},
                 {"rate 3", {"--rate", "3"}},
                 {"rate 1s", {"--rate", "1s"}},
                 {"format xml", {"--format", "xml"}},
                 {"take-over-lock without a buffer", {"--take-over-lock"}},
                 {"meter 0", {"--meter", "0"}},
                 {"meter 17", {"-m17"}},
                 {"meter without its number", {"--meter"}},
                 {"meter with a buffer of its own", {"--meter", "2", "--buffer", "b"}},
                 {"take-over-lock with a value", {"--buffer", "b", "--take-over-lock=yes"}},
                 {"samples 0", {"--samples", "0"}},
                 {"samples -1", {"--samples", "-1"}},
                 {"samples x", {"--samples", "x"}},
                 {"samples x joined", {"-nx"}},
                 {"duration no unit", {"--duration", "90"}},
                 {"duration 0s", {"--duration", "0s"}},
                 {"duration negative", {"--duration", "-5m"}},
                 {"duration 1w", {"--duration", "1w"}},
                 {"duration 1e3s", {"--duration", "1e3s"}},
                 {"duration half a millisecond", {"--duration", "0.0005s"}},
                 {"duration a tenth of a millisecond", {"--duration", ".0001s"}},
                 {"missing value", {"--output"}},
                 {"empty output", {"--output="}},
                 {"unknown", {"--verbose"}},
                 {"positional", {"COM1"}},
                 {"help with value", {"--help=yes"}},
                 {"high not a number", {"--high", "abc"}},
                 {"low above high", {"--high", "4", "--low", "5"}},
                 {"hysteresis above the span", {"--high", "5", "--low", "4", "--hysteresis", "2"}},
                 {"on-alarm without a limit", {"--on-alarm", "/bin/true"}},
                 {"empty on-alarm", {"--high", "5", "--on-alarm="}},
                 {"stop-on-alarm without a limit", {"--stop-on-alarm"}},
                 {"stop-on-alarm with a value", {"--low", "5", "--stop-on-alarm=yes"}},
             })
            QTest::newRow(name) << args << bad << "COM1" << 1000 << qint64(0) << qint64(0);
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        const LoggerCommandLine cl = parseLoggerCommandLine(args);
        QCOMPARE(int(cl.action), action);
        if (cl.action == LoggerCommandLine::Action::UsageError) {
            QVERIFY(!cl.error.isEmpty());
            return;
        }
        QTEST(cl.options.portName(), "port");
        QTEST(cl.options.periodMs, "periodMs");
        QTEST(cl.options.samples, "samples");
        QTEST(cl.options.durationMs, "durationMs");
        QCOMPARE(cl.options.meter.value_or(0), args.contains(QStringLiteral("--meter")) ? 2 : 0);
    }

    // An alarm is told on standard error at its start and end and runs --on-alarm with its values; the
    // exit status stays 0.
    void alarmsAreToldAndRunTheProgram()
    {
        const QString dump =
            QDir::temp().filePath(QStringLiteral("vantrel-alarm-%1").arg(QCoreApplication::applicationPid()));
        QFile::remove(dump);
        qputenv("ARGV_DUMP_FILE", QFile::encodeName(dump));
        const LoggerCommandLine cl =
            parseLoggerCommandLine({"--high", "1.5", "--hysteresis", "100m", "--on-alarm",
                                    QCoreApplication::applicationDirPath() + "/argv-dump", "--samples", "4"});
        QCOMPARE(int(cl.action), int(LoggerCommandLine::Action::Run));
        Rig rig(cl.options);
        QVERIFY(rig.logger->start());
        for (const char *digits : {"1.234", "1.600", "1.450", "1.300"})
            rig.sample(QString::fromLatin1(digits));
        QCOMPARE(rig.status, 0);
        const QString err = rig.err();
        QVERIFY2(err.contains(QStringLiteral("alarm at 2026-12-31 23:59:59: 1.600V above the high limit 1.5 V\n")),
                 qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("alarm over at 2027-01-01 00:00:01: 1.300V; it was above the high limit "
                                             "1.5 V, the worst 1.600V\n")),
                 qPrintable(err));
        QVERIFY(QTest::qWaitFor([&] { return fileBytes(dump).contains("end\n"); }, 10000));
        QVERIFY2(fileBytes(dump).contains("env:VANTREL_VALUE=1.6"), fileBytes(dump).constData());
        QFile::remove(dump);
    }

    // --stop-on-alarm ends logging at the alarm's first sample, which is logged: its line says so, and
    // the last line tells a run the alarm ended from one that ran its course; the status is 0, as for
    // any end that was asked for. No "alarm over" line: the alarm ended with the run.
    void anAlarmThatStopsTheRunEndsLogging()
    {
        const LoggerCommandLine cl = parseLoggerCommandLine({"--low", "1.5", "--stop-on-alarm", "--samples", "10"});
        QCOMPARE(int(cl.action), int(LoggerCommandLine::Action::Run));
        Rig rig(cl.options);
        QVERIFY(rig.logger->start());
        for (const char *digits : {"1.600", "1.200", "1.100"})
            rig.sample(QString::fromLatin1(digits));
        QVERIFY(rig.logger->isFinished());
        QCOMPARE(rig.status, 0);
        QCOMPARE(rig.logger->samplesWritten(), 2);
        QCOMPARE(rig.out().count("\r\n"), 2);
        const QString err = rig.err();
        QVERIFY2(err.endsWith(
                     QStringLiteral("alarm at 2026-12-31 23:59:59: 1.200V below the low limit 1.5 V; it "
                                    "stops the run\n"
                                    "vantrel-log: logging stopped by the alarm at 2026-12-31 23:59:59 (below the low "
                                    "limit 1.5 V) after 2 samples\n")),
                 qPrintable(err));
        QVERIFY(!err.contains(QStringLiteral("alarm over")));
    }

    // Started at 23:59:58 on the last day of the year, at the 60 s period for a day and a half: the
    // dates turn at each midnight the schedule passes, the stamps stay one period apart.
    void csvDatesAcrossMidnights()
    {
        LoggerOptions options;
        options.format = LogFormat::Csv;
        options.periodMs = 60000;
        options.samples = 2 * 24 * 60;
        Rig rig(options);
        QVERIFY(rig.logger->start());
        for (int i = 0; i < options.samples && !rig.logger->isFinished(); ++i) {
            rig.link.feed(frameOf(QStringLiteral("1.234")));
            rig.clock.advance(0.2);
            rig.logger->tickForTest();
            rig.clock.advance(59.8);
        }
        QCOMPARE(rig.status, 0);
        const QList<QByteArray> lines = rig.out().split('\n');
        QCOMPARE(lines.size(), options.samples + 2);  // the header, then the samples, then nothing after CR LF
        QCOMPARE(lines[0], QByteArray("date,time,value,unit,display,utc_offset\r"));
        // The fake clock knows no offset: the field is empty.
        QCOMPARE(lines[1], QByteArray("2026-12-31,23:59:58,1.234,V,1.234,\r"));
        QCOMPARE(lines[2], QByteArray("2027-01-01,00:00:58,1.234,V,1.234,\r"));
        QCOMPARE(lines[1441], QByteArray("2027-01-01,23:59:58,1.234,V,1.234,\r"));
        QCOMPARE(lines[1442], QByteArray("2027-01-02,00:00:58,1.234,V,1.234,\r"));
        QCOMPARE(lines[2880], QByteArray("2027-01-02,23:58:58,1.234,V,1.234,\r"));
    }

    // A CSV output is appended to in the columns its header names: an older file's five keep their
    // table whole, the header is written only into a file that holds nothing; a file that begins with
    // anything else is refused before the port is touched, by a message naming it, and kept as it was.
    // Text lines go on anywhere but under a header of the CSV. The logger and --dump follow the same rule.
    void appendsOnlyToItsOwnFormat_data()
    {
        QTest::addColumn<int>("format");  // LogFormat
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("lines");  // what is appended; "" when the file is refused
        QTest::addColumn<QString>("said");      // a part of what is said about the file, "" for nothing
        const int csv = int(LogFormat::Csv), text = int(LogFormat::Text);
        const QByteArray six = "date,time,value,unit,display,utc_offset\r\n";
        const QByteArray five = "date,time,value,unit,display\r\n";
        const QByteArray sixRows = "2026-12-31,23:59:58,1.234,V,1.234,\r\n2026-12-31,23:59:59,0.567,V,0.567,\r\n";
        const QByteArray fiveRows = "2026-12-31,23:59:58,1.234,V,1.234\r\n2026-12-31,23:59:59,0.567,V,0.567\r\n";
        const QByteArray textLines = "11:59:58 PM        1.234V\r\n11:59:59 PM        0.567V\r\n";
        const QString refused = QStringLiteral("does not begin with the header of vantrel-log's CSV");
        const QString holdsCsv = QStringLiteral("holds vantrel-log's CSV (its first line is the header ");
        QTest::newRow("new file") << csv << QByteArray() << six + sixRows << QString();
        QTest::newRow("current header") << csv << six + "2026-12-30,12:00:00,1.000,V,1.000,+01:00\r\n"
                                        << sixRows << QString();
        QTest::newRow("header without utc_offset") << csv << five + "2026-12-30,12:00:00,1.000,V,1.000\r\n"
                                                   << fiveRows << QStringLiteral("without the offset");
        QTest::newRow("header without utc_offset, LF")
            << csv << QByteArray("date,time,value,unit,display\n") << fiveRows << QStringLiteral("without the offset");
        QTest::newRow("text lines") << csv << QByteArray("11:59:58 PM        1.234V\r\n") << QByteArray()
                                    << QStringLiteral("holds text lines (time, value and unit), not vantrel-log's "
                                                      "CSV");
        QTest::newRow("text lines of a damaged record")
            << csv << QByteArray("30:05:103        0.000V\r\n") << QByteArray() << QStringLiteral("holds text lines");
        QTest::newRow("header without its line end")
            << csv << QByteArray("date,time,value,unit,display") << QByteArray() << refused;
        QTest::newRow("another program's CSV")
            << csv << QByteArray("time,volts\r\n12:00:00,1.5\r\n") << QByteArray() << refused;
        QTest::newRow("a blank line first") << csv << QByteArray("\r\n") + six << QByteArray() << refused;
        QTest::newRow("text, new file") << text << QByteArray() << textLines << QString();
        QTest::newRow("text onto text lines")
            << text << QByteArray("11:00:00 AM        2.000V\r\n") << textLines << QString();
        QTest::newRow("text onto the CSV") << text << six + "2026-12-30,12:00:00,1.000,V,1.000,+01:00\r\n"
                                           << QByteArray() << holdsCsv + QString::fromLatin1(six.chopped(2));
        QTest::newRow("text onto the older CSV, LF") << text << QByteArray("date,time,value,unit,display\n")
                                                     << QByteArray() << holdsCsv + QString::fromLatin1(five.chopped(2));
    }
    void appendsOnlyToItsOwnFormat()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, lines);
        QFETCH(QString, said);
        const auto put = [&before](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(before) == before.size();
        };
        LoggerOptions options;
        options.format = LogFormat(format);
        options.samples = 2;
        Rig rig(options);
        options.buffer = rig.path(QStringLiteral("bench.swp"));
        rig.logger = std::make_unique<Logger>(options, rig.link, rig.clock, *rig.output, *rig.console);
        QObject::connect(rig.logger.get(), &Logger::finished, [&rig](int s) { rig.status = s; });
        QVERIFY(put(rig.path(QStringLiteral("out"))));
        const bool started = rig.logger->start();
        QCOMPARE(started, !lines.isEmpty());
        if (started) {
            rig.sample(QStringLiteral("1.234"));
            rig.sample(QStringLiteral("0.567"));
            QCOMPARE(rig.status, 0);
        } else {
            QCOMPARE(rig.logger->exitStatus(), 1);
            QVERIFY(!rig.link.isOpen());
            QVERIFY(!QFile::exists(options.buffer));
        }
        QCOMPARE(rig.out(), before + lines);
        // Named at the start of a sentence about it ("logging COM1 every 1 s to FILE" ends with it).
        const QString aboutIt = rig.path(QStringLiteral("out")) + u' ';
        QVERIFY2(said.isEmpty() ? !rig.err().contains(aboutIt)
                                : rig.err().contains(aboutIt) && rig.err().contains(said),
                 qPrintable(rig.err()));

        // --dump of the run just logged, into a file of the same beginning.
        rig.logger.reset();  // its lock with it
        if (!started)
            QVERIFY(put(options.buffer));  // the samples of some run, never reached
        const QString dumped = rig.path(QStringLiteral("dumped"));
        QVERIFY(put(dumped));
        const auto output = LineOutput::append(dumped);
        QVERIFY(output.ok);
        QCOMPARE(dumpRun(options.buffer, options.format, *output.value, *rig.console), started ? 0 : 1);
        QCOMPARE(fileBytes(dumped), before + lines);
        QCOMPARE(rig.err().count(dumped + u' '), said.isEmpty() ? 0 : 1);
    }

    // 1003 samples into --buffer: block 0 whole and three records of block 1 at the end, each page
    // read back by the window's reader line for line as the text output has them.
    void bufferReadBackByThePageReader()
    {
        LoggerOptions options;
        options.samples = 1003;
        Rig rig(options);
        options.buffer = rig.path(QStringLiteral("BUFFER.SWP"));
        rig.logger = std::make_unique<Logger>(options, rig.link, rig.clock, *rig.output, *rig.console);
        QFile stale(options.buffer);  // left from a longer run: never read back as this run's samples
        QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write(QByteArray(3 * kBlockBytes, '\x07')) > 0);
        stale.close();
        QVERIFY(rig.logger->start());
        for (int i = 0; i < options.samples; ++i)
            rig.sample(QString::number(1000 + i % 3000));
        QVERIFY(rig.logger->isFinished());
        QCOMPARE(QFileInfo(options.buffer).size(), qint64(1003) * kRecordBytes);

        SampleBuffer reader;
        reader.filePath = options.buffer;
        reader.BLOCK_COUNT = 2;
        const Outcome opened = reader.file.open(options.buffer);
        QVERIFY2(opened.ok, qPrintable(opened.message));
        const LogPage first = readPage(reader, 0);
        const LogPage second = readPage(reader, 1);
        QVERIFY(first.complete);
        QCOMPARE(first.records, 1000);
        QCOMPARE(second.records, 3);
        QVERIFY(!second.complete);  // the reader says the rest of the page is not there
        const QStringList text = QString::fromLatin1(rig.out()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList pages = (first.text + second.text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(text.size(), 1003);
        for (int i = 0; i < 1003; ++i) {
            // page lines: time, four blanks, value, blank, unit; export lines: eight blanks, no blank before the unit
            const QStringList page = pages[i].split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(text[i], page[0] + u' ' + page[1] + QStringLiteral("        ") + page[2] + page[3]);
        }
        QCOMPARE(text[1002].right(5), QStringLiteral("2002V"));
    }

    // The buffer file ends a run as the window's log ends: full at 432,000 samples, with the window's
    // text, as --samples would end it; at a block it cannot write, with the window's text and status 1.
    void bufferFileEndsTheRun_data()
    {
        QTest::addColumn<qint64>("fileLimit");  // bytes a file of this process may reach; 0 for no limit
        QTest::addColumn<qint64>("samples");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("full") << qint64(0) << kBufferSamples << 0
                              << QStringLiteral("BUFFER.SWP holds 432,000 samples, as many as a sample buffer "
                                                "holds, so logging ends here; to log on, run vantrel-log again "
                                                "with --buffer naming a new file.");
        QTest::newRow("a block that cannot be written") << qint64(kBlockBytes / 2) << qint64(kBlockRecords) << 1
                                                        << QStringLiteral("Cannot write the sample buffer file");
    }
    void bufferFileEndsTheRun()
    {
        QFETCH(qint64, fileLimit);
        QFETCH(qint64, samples);
        QFETCH(int, status);
        QFETCH(QString, message);
        LoggerOptions options;
        Rig rig(options, QStringLiteral("/dev/null"));  // a device: the file limit is for the buffer file
        options.buffer = rig.path(QStringLiteral("BUFFER.SWP"));
        rig.logger = std::make_unique<Logger>(options, rig.link, rig.clock, *rig.output, *rig.console);
        QObject::connect(rig.logger.get(), &Logger::finished, [&rig](int s) { rig.status = s; });
        QVERIFY(rig.logger->start());
        std::optional<FileSizeLimit> limit;
        if (fileLimit > 0)
            limit.emplace(rlim_t(fileLimit));
        while (!rig.logger->isFinished() && rig.logger->samplesWritten() <= kBufferSamples)
            rig.sample(QStringLiteral("1.234"));
        limit.reset();
        QCOMPARE(rig.status, status);
        QCOMPARE(rig.logger->samplesWritten(), samples);
        QVERIFY2(rig.err().contains(message), qPrintable(rig.err()));
        if (status == 0)
            QCOMPARE(QFileInfo(options.buffer).size(), kBufferSamples * kRecordBytes);
    }

    // Runs that must not start, or end with status 1, each with its message.
    void refusedRuns()
    {
        LoggerOptions options;
        {
            Rig rig(options);
            rig.link.openSucceeds = false;
            QVERIFY(!rig.logger->start());
            QCOMPARE(rig.logger->exitStatus(), 1);
            QVERIFY2(rig.err().contains(QStringLiteral("Cannot open COM 1! /dev/ttyS0: No such file")),
                     qPrintable(rig.err()));
        }
        // A lock file left empty is offered for removal under the same first line; nobody is there to
        // say Yes, and the port is named as --port gave it.
        for (const QString &device : {QString(), QStringLiteral("/dev/ttyUSB3")}) {
            LoggerOptions byPath = options;
            byPath.devicePath = device;
            Rig rig(byPath);
            rig.link.openSucceeds = false;
            rig.link.leftLock =
                QStringLiteral("It is locked by an empty lock file. Remove that file and open the port?");
            QVERIFY(!rig.logger->start());
            QCOMPARE(rig.link.removeCalls, 0);
            const QString port = device.isEmpty() ? QStringLiteral("COM 1") : device;
            QVERIFY2(rig.err().contains(QStringLiteral("Cannot open %1! %2 No.\n").arg(port, rig.link.leftLock)),
                     qPrintable(rig.err()));
        }
        {
            Rig rig(options);
            QVERIFY(rig.logger->start());
            rig.link.feed(frameOf(QStringLiteral("0.000"), true));
            QTRY_COMPARE(rig.status, 1);
            QVERIFY(rig.err().contains(QString::fromLatin1(kRelWarningText)));
            QVERIFY(rig.out().isEmpty());
        }
        {
            QTemporaryDir other;
            BufferLock window(other.path());  // the window logging into its BUFFER.SWP
            QVERIFY(window.tryLock().ok);
            options.buffer = other.filePath(QStringLiteral("BUFFER.SWP"));
            Rig rig(options);
            QVERIFY(!rig.logger->start());
            QCOMPARE(rig.logger->exitStatus(), 1);
            QVERIFY2(rig.err().contains(QStringLiteral("Another copy of Vantrel is logging")), qPrintable(rig.err()));
            QVERIFY(!QFile::exists(options.buffer));
        }
        {
            // A lock from another computer: named, and taken over only with --take-over-lock.
            QTemporaryDir other;
            const QString lockPath = other.filePath(QLatin1String(kBufferLockFileName));
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly) && lock.write("4242\nvantrel\nbench-pc\n") > 0);
            lock.close();
            options.buffer = other.filePath(QStringLiteral("BUFFER.SWP"));
            {
                Rig rig(options);
                QVERIFY(!rig.logger->start());
                QCOMPARE(rig.logger->exitStatus(), 1);
                QVERIFY2(rig.err().contains(QStringLiteral("is locked by process 4242 (vantrel) on the computer "
                                                           "bench-pc, since "))
                             && rig.err().contains(QStringLiteral("--take-over-lock takes the lock over")),
                         qPrintable(rig.err()));
                QVERIFY(!QFile::exists(options.buffer));
            }
            options.takeOverLock = true;
            Rig rig(options);
            QVERIFY(rig.logger->start());
            QVERIFY2(rig.err().contains(QStringLiteral("That lock is taken over.")), qPrintable(rig.err()));
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QVERIFY(lock.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            options.takeOverLock = false;
        }
        {
            options.buffer.clear();
            Rig rig(options, QStringLiteral("/dev/full"));
            QVERIFY(rig.logger->start());
            rig.sample(QStringLiteral("1.234"));
            QCOMPARE(rig.status, 1);
            QVERIFY2(rig.err().contains(QStringLiteral("cannot write /dev/full: No space left on device")),
                     qPrintable(rig.err()));
        }
    }

    // Files that the options must never reach: each refused before anything is written, by a message
    // naming it; the files that may be used pass. `program` is the program's folder, `work` the user's.
    void filesRefused_data()
    {
        QTest::addColumn<QString>("output");   // "" for standard output
        QTest::addColumn<QString>("buffer");   // "" for none
        QTest::addColumn<QString>("setUp");    // what is made in work/ first
        QTest::addColumn<QString>("refusal");  // a part of the message; "" when the files may be used
        const QString none;
        QTest::newRow("text file as buffer") << none << "work/important.csv"
                                             << "text 589312"
                                             << "not a sample buffer";
        QTest::newRow("text of whole records") << none << "work/important.csv"
                                               << "text 4096"
                                               << "record 1 is no sample";
        QTest::newRow("too large for a buffer") << none << "work/b"
                                                << "records 432001"
                                                << "more than a full";
        QTest::newRow("buffer of records") << none << "work/b"
                                           << "records 1500" << none;
        QTest::newRow("buffer with a hole") << none << "work/b"
                                            << "hole" << none;
        QTest::newRow("empty buffer file") << none << "work/b"
                                           << "text 0" << none;
        QTest::newRow("new buffer file") << none << "work/b" << none << none;
        QTest::newRow("FIFO as buffer") << none << "work/fifo"
                                        << "fifo"
                                        << "not a regular file";
        QTest::newRow("device as buffer") << none << "/dev/null" << none << "not a regular file";
        QTest::newRow("one name for both") << "work/x"
                                           << "work/x" << none << "both name";
        QTest::newRow("both through a link") << "work/link"
                                             << "work/x"
                                             << "link"
                                             << "are one file";
        QTest::newRow("both through a second name") << "work/hard"
                                                    << "work/x"
                                                    << "hard"
                                                    << "are one file";
        QTest::newRow("both through ..") << "work/../work/x"
                                         << "work/x" << none << "are one file";
        QTest::newRow("output on the buffer's lock") << "work/x.lock"
                                                     << "work/x" << none << "the lock of";
        for (const char *own : kOwnFileNames)
            QTest::newRow(qPrintable(QStringLiteral("output on %1").arg(QLatin1String(own))))
                << QStringLiteral("program/%1").arg(QLatin1String(own)) << none << none << "Vantrel's own files";
        QTest::newRow("output on a link to BUFFER.SWP") << "work/link-own" << none << "link-own"
                                                        << "own files";
        QTest::newRow("buffer on DEFAULT.CFG") << none << "program/DEFAULT.CFG" << none << "own files";
        QTest::newRow("buffer on the window's lock") << none << "program/BUFFER.SWP.lock" << none << "own files";
        QTest::newRow("buffer on BUFFER.SWP") << "work/out"
                                              << "program/BUFFER.SWP" << none << none;
    }
    void filesRefused()
    {
        QFETCH(QString, output);
        QFETCH(QString, buffer);
        QFETCH(QString, setUp);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("program"))
                && QDir(root.path()).mkpath(QStringLiteral("work")));
        const QString program = root.filePath(QStringLiteral("program"));
        const auto at = [&](const QString &name) { return name.startsWith(u'/') ? name : root.filePath(name); };
        // The program's own files, as a copy that has run leaves them.
        const auto put = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(put(program + QStringLiteral("/BUFFER.SWP"), recordBytes(0, 2000)));
        QVERIFY(put(program + QStringLiteral("/DEFAULT.CFG"), QByteArray::fromHex("01010000000001")));
        QVERIFY(put(program + QStringLiteral("/BUFFER.SWP.lock"), QByteArray("4242\nvantrel\nhost\n")));
        const QString work = root.filePath(QStringLiteral("work"));
        const QStringList words = setUp.split(u' ');
        if (words[0] == u"text")
            QVERIFY(put(at(buffer), QByteArray(words[1].toInt(), 'x')));
        else if (words[0] == u"records")
            QVERIFY(put(at(buffer), recordBytes(0, words[1].toInt())));
        else if (words[0] == u"hole")
            QVERIFY(put(at(buffer), recordBytes(0, 10) + QByteArray(80, '\0') + recordBytes(20, 30)));
        else if (words[0] == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(at(buffer)).constData(), 0600), 0);
        else if (words[0] == u"link")
            QVERIFY(QFile::link(at(buffer), work + QStringLiteral("/link")));
        else if (words[0] == u"hard") {
            QVERIFY(put(at(buffer), {}));
            QCOMPARE(::link(QFile::encodeName(at(buffer)).constData(), QFile::encodeName(work + "/hard").constData()),
                     0);
        } else if (words[0] == u"link-own")
            QVERIFY(QFile::link(program + QStringLiteral("/BUFFER.SWP"), at(output)));
        const bool bufferIsFile = !buffer.isEmpty() && QFileInfo(at(buffer)).isFile();
        const QByteArray bufferBefore = bufferIsFile ? fileBytes(at(buffer)) : QByteArray();

        LoggerOptions options;
        options.output = output.isEmpty() ? output : at(output);
        options.buffer = buffer.isEmpty() ? buffer : at(buffer);
        const Outcome usable = checkLoggerFiles(options, program);
        const QString &said = usable.message;
        QFETCH(QString, refusal);
        if (refusal.isEmpty()) {
            QVERIFY2(usable.ok, qPrintable(said));
            return;
        }
        QVERIFY(!usable.ok);
        const bool namesFile =
            (!output.isEmpty() && said.contains(at(output))) || (!buffer.isEmpty() && said.contains(at(buffer)));
        QVERIFY2(said.contains(refusal) && namesFile, qPrintable(said));
        if (bufferIsFile)
            QCOMPARE(fileBytes(at(buffer)), bufferBefore);
        QVERIFY(!QFile::exists(at(buffer) + QStringLiteral(".lock")) || buffer.startsWith(QLatin1String("program")));
    }

    // Silence: one warning, however long it lasts; the first frame after it says so and logging goes on.
    void silenceWarnsOnceAndLoggingGoesOn()
    {
        Rig rig(LoggerOptions{});
        QVERIFY(rig.logger->start());
        rig.sample(QStringLiteral("1.000"));
        QTest::qWait(10);  // nothing queued may end the run
        QVERIFY(!rig.logger->isFinished());
        // The watchdog's question, as its timer asks it: answered by the logger, not by a person.
        auto *control = rig.logger->findChild<AcquisitionControl *>();
        QVERIFY(control);
        control->setWatchdogPeriodForTest(20);
        QTest::qWait(100);
        QCOMPARE(rig.err().count(QStringLiteral("no data from COM1")), 1);
        rig.sample(QStringLiteral("2.000"));
        QVERIFY(rig.err().contains(QStringLiteral("data from COM1 again")));
        QCOMPARE(rig.out().count("\r\n"), 2);
        QVERIFY(!rig.logger->isFinished());
    }

    // Noise: said once while it lasts and again when frames are back; a timed run that read no frame
    // of the meter ends with 1, one that read any ends with 0.
    void noiseIsToldAndARunWithoutAFrameFails_data()
    {
        QTest::addColumn<bool>("frameAtTheEnd");
        QTest::newRow("noise only") << false;
        QTest::newRow("a frame at last") << true;
    }
    void noiseIsToldAndARunWithoutAFrameFails()
    {
        QFETCH(bool, frameAtTheEnd);
        LoggerOptions options;
        options.durationMs = 400;
        Rig rig(options);
        QVERIFY(rig.logger->start());
        auto *control = rig.logger->findChild<AcquisitionControl *>();
        QVERIFY(control);
        control->setNoisePeriodForTest(50);
        for (int i = 0; i < 20; ++i) {
            rig.link.feed(QByteArray(10, '\x55'));
            QTest::qWait(10);
        }
        QCOMPARE(rig.err().count(QStringLiteral("none of them is a frame of the meter")), 1);
        if (frameAtTheEnd) {
            rig.link.feed(frameOf(QStringLiteral("1.000")) + frameOf(QStringLiteral("1.000")));
            QTRY_VERIFY(rig.err().contains(QStringLiteral("Frames of the meter arrive on COM1 again.")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.logger->isFinished(), 2000);
        QCOMPARE(rig.status, frameAtTheEnd ? 0 : 1);
        QCOMPARE(rig.err().contains(QStringLiteral("no frame of the meter came from COM1")), !frameAtTheEnd);
    }
};

QTEST_GUILESS_MAIN(LoggerTest)
#include "logger_test.moc"
