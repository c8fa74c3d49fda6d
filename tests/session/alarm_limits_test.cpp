// Limits typed as the program writes values, and the texts refused with their messages.
#include "session/alarm_limits.h"

#include <QTest>

using namespace vantrel;

// Checks how typed text becomes alarm limits, in two layers: parseLimitValue for one text, and
// makeFunctionLimits for a high, a low and a hysteresis text judged together. Each function ending
// in _data fills a table, and the test of the same name fetches its columns row by row, so column
// names and types must match in both. Refusals are compared word for word, so a reworded message
// needs its expected text here changed as well.
class AlarmLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void valuesReadAsTheProgramWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "10.5" << true << 10.5;
        QTest::newRow("milli") << "250m" << true << 0.25;
        QTest::newRow("kilo as the display writes it") << "4.7K" << true << 4700.0;
        QTest::newRow("kilo as people type it") << "4.7k" << true << 4700.0;
        // Case matters for this letter: 2M is 2000000, while 250m above is 0.25. K and k, by
        // contrast, mean the same.
        QTest::newRow("mega") << "2M" << true << 2e6;
        QTest::newRow("micro") << "-15u" << true << -15e-6;
        QTest::newRow("nano") << ".5n" << true << 0.5e-9;
        QTest::newRow("the read-outs' pico") << "22.0P" << true << 22e-12;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("blanks around") << "  5.25 " << true << 5.25;
        // A refused row's value is never compared, so its 0.0 only fills the column.
        QTest::newRow("word") << "ten" << false << 0.0;
        QTest::newRow("unknown prefix") << "5x" << false << 0.0;
        QTest::newRow("two prefixes") << "5mm" << false << 0.0;
        QTest::newRow("unit after it") << "5 V" << false << 0.0;
        QTest::newRow("comma decimal") << "5,25" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        // Well formed, but past the largest double (about 1.8e308), so it gets the same refusal as
        // a word.
        QTest::newRow("infinite") << "1e999" << false << 0.0;
    }
    void valuesReadAsTheProgramWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        const auto parsed = parseLimitValue(text);
        QCOMPARE(parsed.ok, accepted);
        if (!accepted) {
            QCOMPARE(
                parsed.message,
                QStringLiteral("\"%1\" is not a number. Type a value such as 10.5, 250m or 4.7K.").arg(text.trimmed()));
            return;
        }
        // An accepted text can still hold no value, as blanks do, so this must pass before the
        // value is dereferenced.
        QVERIFY(parsed.value);
        // The comparison is relative, because scaling by a prefix can leave the last bit off the
        // literal. It suits -15e-6 as well as 2e6.
        QVERIFY(qFuzzyCompare(parsed.value->value, value));
        QCOMPARE(parsed.value->text, text.trimmed());
    }

    // Accepted without a value means no limit was typed, which callers must keep apart from a
    // refusal.
    void anEmptyTextIsNoLimit()
    {
        const auto parsed = parseLimitValue(QStringLiteral("  "));
        QVERIFY(parsed.ok);
        QVERIFY(!parsed.value);
    }

    void limitsCheckedTogether_data()
    {
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("hysteresis");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("both") << "5.25"
                              << "4.75"
                              << "10m"
                              << "";
        // With one limit there is no span, so a hysteresis of 1 has nothing to be too large for.
        QTest::newRow("high only, any hysteresis") << "5.25"
                                                   << ""
                                                   << "1"
                                                   << "";
        QTest::newRow("low only") << ""
                                  << "10.5"
                                  << ""
                                  << "";
        QTest::newRow("equal limits, no hysteresis") << "5"
                                                     << "5"
                                                     << ""
                                                     << "";
        // The span is 5 - 4 = 1, and a hysteresis equal to it is still accepted.
        QTest::newRow("hysteresis the whole span") << "5"
                                                   << "4"
                                                   << "1"
                                                   << "";
        QTest::newRow("low above high") << "4.75"
                                        << "5.25"
                                        << ""
                                        << "The low limit is above the high limit.";
        // The span is 5.25 - 4.75 = 0.5, and 501m is 0.501, just over it.
        QTest::newRow("hysteresis above the span") << "5.25"
                                                   << "4.75"
                                                   << "501m"
                                                   << "The hysteresis is larger than the span between the limits.";
        QTest::newRow("negative hysteresis") << "5"
                                             << ""
                                             << "-1m"
                                             << "The hysteresis cannot be negative.";
        // The refusal of a single text comes through unchanged, and it quotes the text but does
        // not say which field held it.
        QTest::newRow("not a number in the low one")
            << "5"
            << "abc"
            << ""
            << "\"abc\" is not a number. Type a value such as 10.5, 250m or 4.7K.";
    }
    void limitsCheckedTogether()
    {
        QFETCH(QString, high);
        QFETCH(QString, low);
        QFETCH(QString, hysteresis);
        QFETCH(QString, refusal);
        const auto limits = makeFunctionLimits(high, low, hysteresis);
        // An empty refusal column stands for acceptance, and the message must then be empty too.
        QCOMPARE(limits.ok, refusal.isEmpty());
        QCOMPARE(limits.message, refusal);
        if (limits.ok) {
            // A limit is present exactly when its text was typed, so an empty side does not turn
            // into a limit of 0.
            QCOMPARE(bool(limits.value.high), !high.isEmpty());
            QCOMPARE(bool(limits.value.low), !low.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(AlarmLimitsTest)
#include "alarm_limits_test.moc"
