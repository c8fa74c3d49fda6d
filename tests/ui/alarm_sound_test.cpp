// The shipped alarm sound: built into the program as a WAV Qt Multimedia plays, and its player, a module
// of its own, loaded, started and stopped as the alarm asks, with or without a sound device.
#include "ui/alarm_sound.h"

#include <QFile>
#include <QSoundEffect>
#include <QTest>

using namespace vantrel;

class AlarmSoundTest : public QObject {
    Q_OBJECT
private slots:
    void soundIsInTheProgram()
    {
        const std::unique_ptr<AlarmSound> sound =
            makeShippedAlarmSound(QStringLiteral(VANTREL_BIN_DIR));  // registers it
        QFile wav(QStringLiteral(":/sounds/alarm.wav"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QVERIFY(bytes.size() > 1000);

        QSoundEffect effect;
        effect.setSource(QUrl(QStringLiteral("qrc:/sounds/alarm.wav")));
        QTRY_VERIFY(effect.status() != QSoundEffect::Loading && effect.status() != QSoundEffect::Null);
        QCOMPARE(effect.status(), QSoundEffect::Ready);
    }

    void playerFollowsTheAlarm()
    {
        const std::unique_ptr<AlarmSound> sound = makeShippedAlarmSound(QStringLiteral(VANTREL_BIN_DIR));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY2(maps.readAll().contains("/vantrel-alarm-player"), "the player's module was not loaded");
        QVERIFY(!sound->isPlaying());
        sound->start();
        sound->start();  // a second start goes on as it is
        QVERIFY(sound->isPlaying());
        QTest::qWait(50);
        sound->stop();
        QVERIFY(!sound->isPlaying());
    }
};

QTEST_MAIN(AlarmSoundTest)
#include "alarm_sound_test.moc"
