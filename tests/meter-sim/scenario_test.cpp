// Scenario scripts: what each line makes the meter show, how long, and which scripts are refused.
#include "scenario.h"
#include "shown_text.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vantrel;

// Feeds small scripts to parseScenario and checks three things: what the resulting steps show, how
// many frames each one holds for, and how a refused script is explained. Accepted scripts pass
// through parsed, and shown then decodes their frame bytes, so expected values are written as
// display text instead of bytes. Refused scripts are parsed directly, because there the message is
// the result. The last two tests read real script files below VANTREL_SOURCE_DIR, so the source
// tree must be present when they run.
class ScenarioTest : public QObject {
    Q_OBJECT

    static Scenario parsed(const QString &script)
    {
        const OutcomeOf<Scenario> s = parseScenario(script);
        // QVERIFY cannot be used in a function that returns a value, so a refusal is only logged
        // here and the caller's own comparison has to fail.
        if (!s.ok)
            qWarning().noquote() << s.message;
        return s.value;
    }

    // One text per frame step, in order; bytes and silence steps show as what they are.
    static QStringList shown(const Scenario &scenario)
    {
        // One decoder reads the frame steps in order. Only step.bytes is decoded, so junk and
        // split settings do not affect the text.
        ShownText decoder;
        QStringList out;
        for (const ScenarioStep &step : scenario.steps) {
            if (step.kind == ScenarioStep::Kind::Silence) {
                out << QStringLiteral("silence");
            } else if (step.kind == ScenarioStep::Kind::Bytes) {
                out << QStringLiteral("bytes");
            } else {
                const QStringList frames = decoder.framesIn(step.bytes);
                // Zero frames and two or more frames both give "no frame"; a step must decode to
                // exactly one.
                out << (frames.size() == 1 ? frames.first() : QStringLiteral("no frame"));
            }
        }
        return out;
    }

private slots:
    void readings_data()
    {
        // Only show, ramp, silence and garbage lines add an entry to the expected list; func,
        // prefix, on and off change what later frames carry.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("dc volts") << "func DCV\nshow 1.234\nshow -0.512" << QStringList{"1.234 V", "-0.512 V"};
        QTest::newRow("function by code, prefix") << "func 1\nprefix m\nshow 385.2" << QStringList{"385.2 mV AC"};
        QTest::newRow("kilo-ohm and open circuit")
            << "func OHM\nprefix K\nshow 4.700\nshow OPEn" << QStringList{"4.700 KOHM", "\"OPEn\" KOHM"};
        // A prefix stays in force for later show lines until another prefix line replaces it, and
        // "none" removes it.
        QTest::newRow("prefix m and M differ")
            << "func OHM\nprefix M\nshow 1.000\nprefix none\nshow 1.000" << QStringList{"1.000 MOHM", "1.000 OHM"};
        QTest::newRow("temperature") << "func TEMP C\nshow 23.5\nfunc temp F\nshow -4.0"
                                     << QStringList{"23.5 °C", "-4.0 °F"};
        QTest::newRow("quoted message keeps its blanks")
            << "func DCV\nshow \" OF \" # overload" << QStringList{"\" OF \" V"};
        // REL is never switched off, so it is still there in the third frame. MINUS is accepted
        // but leaves no mark in the expected text.
        QTest::newRow("annunciators on and off")
            << "func DCV\non HOLD\nshow 1.000\noff HOLD\non REL\nshow 0.100\non MINUS\nshow \" OF \""
            << QStringList{"1.000 V HOLD", "0.100 V REL", "\" OF \" V REL"};
        // Both ends count as steps, so 5 steps make 4 gaps: 100 counts / 4 = 25 counts, or 0.25 V
        // each.
        QTest::newRow("ramp interpolates counts") << "func DCV\nramp 0.00 to 1.00 in 5 steps"
                                                  << QStringList{"0.00 V", "0.25 V", "0.50 V", "0.75 V", "1.00 V"};
        // With the one decimal of 0.5, the ramp runs from -10 to 5 counts: 15 / 3 gaps = 5 counts.
        // Zero must appear without a sign.
        QTest::newRow("ramp through zero takes the finer decimals")
            << "func DCV\nramp -1 to 0.5 in 4 steps" << QStringList{"-1.0 V", "-0.5 V", "0.0 V", "0.5 V"};
        // The inner repeat gives 2 2, the outer one plays 1 2 2 twice, and the silence and garbage
        // lines add one step each.
        QTest::newRow("nested repeat")
            << "func DCV\nrepeat 2\nshow 1\nrepeat 2\nshow 2\nend\nend\nsilence 1s\ngarbage 4"
            << QStringList{"1 V", "2 V", "2 V", "1 V", "2 V", "2 V", "silence", "bytes"};
    }
    void readings()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(parsed(script)), expected);
    }

    void durations_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("frames");
        // 3 s at 2 frames a second is 6 frames.
        QTest::newRow("seconds at 2/s") << "show 1 for 3s" << 2.0 << 6;
        QTest::newRow("fraction of a second") << "show 1 for 1.5s" << 4.0 << 6;
        // 0.1 s at 2 frames a second is 0.2 of a frame, which is raised to 1 so that the line
        // still sends something.
        QTest::newRow("shorter than a frame still sends one") << "show 1 for 100ms" << 2.0 << 1;
        QTest::newRow("frames do not depend on the rate") << "show 1 for 4 frames" << 10.0 << 4;
        QTest::newRow("no duration is one frame") << "show 1" << 5.0 << 1;
        // The 8 does not enter the count: 2 s at 3 slots a second is 6.
        QTest::newRow("garbage slots") << "garbage 8 for 2s" << 3.0 << 6;
    }
    void durations()
    {
        QFETCH(QString, line);
        QFETCH(double, rate);
        QFETCH(int, frames);
        const Scenario s = parsed(line);
        // However long it lasts, a line stays one step; the hold is turned into frames only when a
        // rate is given.
        QCOMPARE(s.steps.size(), 1);
        QCOMPARE(s.steps.first().hold.frames(rate), frames);
    }

    void lineFlaws()
    {
        // MIN with REL is normally refused, as the refused rows show; the word "invalid" lets the
        // frame through on purpose.
        const Scenario s = parsed("func DCV\nshow 1.000 junk 3 split 4\nshow 2.000 badsum\n"
                                  "on MIN REL\nshow 3.000 invalid\nbytes 00 3d FF for 2 frames");
        QCOMPARE(s.steps.size(), 4);
        QCOMPARE(s.steps[0].junkBefore, 3);
        QCOMPARE(s.steps[0].splitAt, 4);
        QCOMPARE(shown(s).first(), QStringLiteral("1.000 V"));
        // A bad checksum or a refused combination must reach the wire as a frame the program drops.
        QCOMPARE(shown(s).mid(1, 2), (QStringList{"no frame", "no frame"}));
        // A bad checksum changes no length: the frame is still complete.
        QCOMPARE(s.steps[1].bytes.size(), kFrameLength);
        QCOMPARE(s.steps[3].bytes, QByteArray::fromHex("003dff"));
        QCOMPARE(s.steps[3].hold.frames(2), 2);
        QCOMPARE(s.steps[3].line, 6);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("script");
        // Holds only the start of the message, so a row can leave out the wording that follows.
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown command") << "func DCV\nshwo 1"
                                         << "line 2: unknown command \"shwo\"";
        QTest::newRow("five digits") << "show 12345"
                                     << "line 1: cannot show \"12345\"";
        QTest::newRow("letter the meter cannot spell") << "show \"WXYZ\""
                                                       << "line 1: cannot show \"WXYZ\"";
        QTest::newRow("bad duration") << "show 1 for soon"
                                      << "line 1: \"soon\" is not a duration";
        QTest::newRow("zero duration") << "silence 0s"
                                       << "line 1: duration \"0s\" is out of range";
        QTest::newRow("unclosed quote") << "show \" OF"
                                        << "line 1: missing closing \"";
        // The error names the show line, not the on line, because the combination is judged when a
        // frame is made from it.
        QTest::newRow("diode symbol in DC V") << "on DIODE\nshow 1.000"
                                              << "line 2: the program's frame checks refuse";
        QTest::newRow("MIN with REL") << "on MIN REL\nshow 1.000"
                                      << "line 2: the program's frame checks refuse";
        QTest::newRow("unknown annunciator") << "on HOLDD"
                                             << "line 1: unknown annunciator \"HOLDD\"";
        QTest::newRow("unknown function") << "func 26"
                                          << "line 1: unknown function \"26\"";
        QTest::newRow("unit on a function without one") << "func DCV C"
                                                        << "line 1: only func TEMP takes a unit";
        QTest::newRow("prefix is case sensitive") << "prefix k"
                                                  << "line 1: prefix takes one of";
        QTest::newRow("split past the frame") << "show 1 split 9"
                                              << "line 1: split takes";
        QTest::newRow("not a hex byte") << "bytes 00 1FF"
                                        << "line 1: \"1FF\" is not a hexadecimal byte";
        QTest::newRow("end without repeat") << "show 1\nend"
                                            << "line 2: end without repeat";
        QTest::newRow("repeat without end") << "show 1\nrepeat 2\nshow 2"
                                            << "line 2: repeat without end";
        QTest::newRow("repeats that would never fit in memory") << "repeat 1000\nrepeat 1000\nshow 1\nend\nend"
                                                                << "line 5: the scenario is longer than";
        // No single line is at fault, so this message has no line number.
        QTest::newRow("nothing to send") << "# only a comment\nfunc DCV"
                                         << "the scenario sends nothing";
    }
    void refused()
    {
        QFETCH(QString, script);
        QFETCH(QString, error);
        const OutcomeOf<Scenario> why = parseScenario(script);
        QVERIFY(!why.ok);
        QVERIFY2(why.message.startsWith(error), qPrintable(why.message));
    }

    // A broken shipped scenario would only show when someone starts the demo.
    void shippedScenariosParse()
    {
        const QDir dir(QStringLiteral(VANTREL_SOURCE_DIR "/tools/meter-sim/scenarios"));
        const QStringList files = dir.entryList({QStringLiteral("*.sim")});
        // Without this check, a wrong or empty directory would give an empty list and the loop
        // would pass without parsing anything.
        QVERIFY(files.contains(QStringLiteral("demo.sim")));
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const OutcomeOf<Scenario> parsed = parseScenario(QString::fromUtf8(f.readAll()));
            QVERIFY2(parsed.ok, qPrintable(name + QStringLiteral(": ") + parsed.message));
        }
    }

    // The demo is what a newcomer's chart shows: every function it plays must hold long enough (two minutes
    // at the meter's 2 frames a second) for zoom, pan and the cursors to have something to work on.
    void demoHoldsEachFunctionForMinutes()
    {
        QFile f(QStringLiteral(VANTREL_SOURCE_DIR "/tools/meter-sim/scenarios/demo.sim"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const OutcomeOf<Scenario> demo = parseScenario(QString::fromUtf8(f.readAll()));
        QVERIFY2(demo.ok, qPrintable(demo.message));
        constexpr double kRate = 2.0;
        QList<std::pair<int, double>> stretches;  // function code, seconds
        for (const ScenarioStep &step : demo.value.steps) {
            // Silence and raw bytes add no time and do not end a stretch, so the same function
            // before and after them counts as one.
            if (step.kind != ScenarioStep::Kind::Frames)
                continue;
            // The first byte of a frame serves as the function code. The cast keeps values above
            // 127 from turning negative.
            const int code = static_cast<unsigned char>(step.bytes.at(0));
            // A function that comes back after another one starts a new stretch, which must be
            // long enough by itself.
            if (stretches.isEmpty() || stretches.last().first != code)
                stretches.append({code, 0.0});
            stretches.last().second += step.hold.frames(kRate) / kRate;
        }
        // Also keeps the loop below from passing on an empty list.
        QVERIFY(stretches.size() >= 4);
        for (const auto &[code, seconds] : stretches)
            QVERIFY2(seconds >= 120.0, qPrintable(QStringLiteral("function %1 lasts %2 s").arg(code).arg(seconds)));
    }
};

// No window is created here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(ScenarioTest)
#include "scenario_test.moc"
