#include "ui/alarm_sound.h"

#include <QSoundEffect>
#include <QUrl>

// The sound is a resource of a static library: nothing refers to it, so the linker would leave it out
// unless it is registered by name. Q_INIT_RESOURCE must be called outside any namespace.
static void registerShippedSounds()
{
    Q_INIT_RESOURCE(sounds);
}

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

std::unique_ptr<AlarmSound> makeShippedAlarmSound()
{
    registerShippedSounds();
    return std::make_unique<ShippedAlarmSound>();
}

}  // namespace vantrel
