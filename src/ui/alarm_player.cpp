// The alarm's player on Qt Multimedia, a module of its own that the program loads at the first alarm
// (see alarm_sound.cpp): the one place that links Qt Multimedia.
#include "ui/alarm_sound.h"

#include <QSoundEffect>
#include <QUrl>

namespace vantrel {

namespace {

class ShippedAlarmSound final : public AlarmSound {
public:
    ShippedAlarmSound()
    {
        effect_.setSource(QUrl(QStringLiteral("qrc:/sounds/alarm.wav")));
        effect_.setLoopCount(QSoundEffect::Infinite);
    }
    void start() override
    {
        playing_ = true;
        if (!effect_.isPlaying())
            effect_.play();
    }
    void stop() override
    {
        playing_ = false;
        effect_.stop();
    }
    // What was asked, not what the device does: a PC without audio still has the alarm "sounding".
    bool isPlaying() const override { return playing_; }

private:
    QSoundEffect effect_;
    bool playing_ = false;
};

}  // namespace

}  // namespace vantrel

extern "C" Q_DECL_EXPORT vantrel::AlarmSound *vantrelMakeAlarmPlayer()
{
    return new vantrel::ShippedAlarmSound;
}
