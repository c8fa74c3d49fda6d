// The Limits dialog's fields made into limits: the refusals with their messages, the arguments one a
// line, and fields left as they were keeping what they cannot hold.
#include "session/limits_form.h"

#include <QTest>

using namespace vantrel;

Q_DECLARE_METATYPE(LimitsForm)

class LimitsFormTest : public QObject {
    Q_OBJECT
private slots:
    void refusals_data()
    {
        QTest::addColumn<LimitsForm>("form");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << LimitsForm{"5.25", "ten", "", false, "", ""}
                                      << "\"ten\" is not a number. Type a value such as 10.5, 250m or 4.7K.";
        QTest::newRow("a unit typed after the prefix") << LimitsForm{"4.7kV", "", "", false, "", ""}
                                                       << "\"4.7kV\" is not a number. Type a value such as 10.5, "
                                                          "250m or 4.7K.";
        QTest::newRow("low above high") << LimitsForm{"4.75", "5.25", "", false, "", ""}
                                        << "The low limit is above the high limit.";
        QTest::newRow("hysteresis larger than the span")
            << LimitsForm{"5.25", "4.75", "600m", false, "", ""}
            << "The hysteresis is larger than the span between the limits.";
        QTest::newRow("arguments without a program")
            << LimitsForm{"5.25", "", "", false, "  ", "--loud"} << "The arguments need a program to run them with.";
    }
    void refusals()
    {
        QFETCH(LimitsForm, form);
        QFETCH(QString, message);
        const OutcomeOf<FunctionLimits> made = limitsFromForm(form);
        QVERIFY(!made.ok);
        QCOMPARE(made.message, message);
    }

    void commandFromTheFields_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("none") << ""
                              << "" << QStringList{};
        QTest::newRow("a program alone, blanks around it") << "  /usr/bin/notify-send "
                                                           << "" << QStringList{"/usr/bin/notify-send"};
        QTest::newRow("each line one argument, blanks and quotes kept")
            << "notify"
            << " two words \n\"$(x)\"; y" << QStringList{"notify", " two words ", "\"$(x)\"; y"};
        QTest::newRow("an empty line between is an empty argument") << "notify"
                                                                    << "a\n\nb" << QStringList{"notify", "a", "", "b"};
        QTest::newRow("empty lines at the end are none") << "notify"
                                                         << "a\n\n\n"
                                                         << QStringList{"notify", "a"};
    }
    void commandFromTheFields()
    {
        QFETCH(QString, program);
        QFETCH(QString, arguments);
        QFETCH(QStringList, command);
        const OutcomeOf<FunctionLimits> made = limitsFromForm({"5.25", "", "", true, program, arguments});
        QVERIFY2(made.ok, qPrintable(made.message));
        QCOMPARE(made.value.command, command);
        QVERIFY(made.value.stopRun);
        QCOMPARE(made.value.high->text, QStringLiteral("5.25"));
    }

    // What the fields show reads back as the same limits, each value as it was typed.
    void fieldsShowTheLimitsAgain()
    {
        const LimitsForm typed{"4.7K", "250m", "10m", true, "/bin/alert", "one\n two"};
        const OutcomeOf<FunctionLimits> made = limitsFromForm(typed);
        QVERIFY(made.ok);
        QCOMPARE(limitsForm(made.value), typed);
        // A hysteresis never typed shows as an empty field, not as its "0".
        QCOMPARE(limitsForm(limitsFromForm({"5", "", "", false, "", ""}).value).hysteresis, QString());
        QCOMPARE(limitsForm(FunctionLimits{}), LimitsForm{});
    }

    // A command read from the file may hold what the fields cannot: a line end in an argument, an empty
    // last one. Fields the user left alone keep it; an edit makes it what the fields say.
    void untouchedFieldsKeepWhatTheyCannotHold()
    {
        FunctionLimits before = makeFunctionLimits("5.25", "", "").value;
        before.command = {QStringLiteral("/bin/alert"), QStringLiteral("a\nb"), QString()};
        const LimitsForm shown = limitsForm(before);
        QCOMPARE(limitsFromForm(shown, before).value, before);

        LimitsForm edited = shown;
        edited.high = QStringLiteral("5.5");
        const OutcomeOf<FunctionLimits> made = limitsFromForm(edited, before);
        QVERIFY(made.ok);
        QCOMPARE(made.value.command, QStringList({"/bin/alert", "a", "b"}));
        QCOMPARE(made.value.high->text, QStringLiteral("5.5"));
    }

    void everyLoggedFunctionHasAName()
    {
        QStringList names;
        for (std::size_t i = 0; i < kLimitFunctions; ++i)
            names << limitFunctionName(FuncIndex(i));
        QCOMPARE(names.removeDuplicates(), 0);
        QVERIFY(!names.contains(QString()));
        QCOMPARE(limitFunctionName(FuncIndex::NoUnit), QString());
    }
};

QTEST_GUILESS_MAIN(LimitsFormTest)
#include "limits_form_test.moc"
