#pragma once
// The alarm's sound: started as an alarm begins, heard over and over until it is stopped (the alarm is
// over, or the user silenced it). Behind this interface so that tests hear it through a fake.
#include <QString>

#include <memory>

namespace vantrel {

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    virtual void start() = 0;  // playing already: goes on as it is
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

// The shipped sound (two tones and a pause) through Qt Multimedia's default audio output, played by a
// module of its own that this loads: the window does not wait for Qt Multimedia and the audio libraries
// beneath it at start-up, only at the first alarm. The module is looked for in `playerFolder`, or else
// beside the program and where the package installs it. Without an audio output, or without the
// module, the sound is simply not heard: the LCD and the Alarms window still tell the alarm.
std::unique_ptr<AlarmSound> makeShippedAlarmSound(const QString &playerFolder = QString());

}  // namespace vantrel
