// An alarm in words, as vantrel-log's lines and the Alarms window's rows give it: a value with its unit
// as the log writes it, and a message as a word of the sentence, without the display's padding.
#include "meter/msg_table.h"
#include "session/alarm_text.h"

#include <QTest>
#include <algorithm>

using namespace vantrel;

namespace {

// A record as STORE_SAMPLE writes it, at 12:00:`second`: decimal code, count or message index, function.
LoggedSample sample(int second, std::uint8_t decimalCode, int count, std::uint8_t function = 0)
{
    SampleRecord r;
    r.bytes = {12, 0,       std::uint8_t(second), decimalCode, std::uint8_t(count / 100), std::uint8_t(count % 100),
               0,  function};
    return {r, {12 * 3600 + second, {}, QDate(2026, 12, 19)}};
}

LoggedSample message(int second, const char *text, bool negative = false, std::uint8_t function = 0)
{
    const auto &table = MSG_TABLE();
    const int index = int(std::find(table.begin(), table.end(), QLatin1String(text)) - table.begin());
    Q_ASSERT(index < int(table.size()));
    return sample(second, kMessageDecimalCode + (negative ? kNegativeOffset : 0), index, function);
}

}  // namespace

Q_DECLARE_METATYPE(LoggedSample)

class AlarmTextTest : public QObject {
    Q_OBJECT
private slots:
    void valuesAndMessagesInASentence_data()
    {
        QTest::addColumn<LoggedSample>("worst");  // the alarm's first and worst sample
        QTest::addColumn<QString>("value");       // as each text gives it
        QTest::newRow("number") << sample(2, 4, 5303) << "5.303V";
        QTest::newRow("overload") << message(2, " OF ") << "OF V";
        QTest::newRow("negative overload") << message(2, " OF ", true) << "- OF V";
        QTest::newRow("a message of four letters") << message(2, "OPEn", false, 4) << "OPEn OHM";
    }
    void valuesAndMessagesInASentence()
    {
        QFETCH(LoggedSample, worst);
        QFETCH(QString, value);
        AlarmRecord alarm;
        alarm.function = FuncIndex::DcVolts;
        alarm.side = AlarmSide::High;
        alarm.limit = {5.25, QStringLiteral("5.25")};
        alarm.unit = QStringLiteral("V");
        alarm.start = alarm.worst = worst;
        alarm.end = sample(9, 4, 5190);

        QCOMPARE(sampleValueText(worst), value);
        QCOMPARE(alarmStartText(alarm),
                 QStringLiteral("alarm at 2026-12-19 12:00:02: %1 above the high limit 5.25 V").arg(value));
        QCOMPARE(alarmEndText(alarm), QStringLiteral("alarm over at 2026-12-19 12:00:09: 5.190V; it was above the "
                                                     "high limit 5.25 V, the worst %1")
                                          .arg(value));
        QCOMPARE(alarmListRow(alarm), QStringList({"2026-12-19 12:00:02", "2026-12-19 12:00:09", value, "DC voltage",
                                                   "above the high limit 5.25 V"}));
    }
};

QTEST_GUILESS_MAIN(AlarmTextTest)
#include "alarm_text_test.moc"
