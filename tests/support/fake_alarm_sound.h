#pragma once
// An alarm sound that is not heard: it records whether it plays and how often it was started.
#include "ui/alarm_sound.h"

namespace vantrel {

class FakeAlarmSound final : public AlarmSound {
public:
    void start() override
    {
        if (!playing)
            ++starts;
        playing = true;
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }

    bool playing = false;
    int starts = 0;  // times it began to play
};

}  // namespace vantrel
