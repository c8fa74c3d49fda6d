#pragma once
// A scenario: what the simulated meter sends, step by step, parsed from a small line-based script
// (the format is described in the README, "Meter simulator").
#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/outcome.h"

namespace vantrel {

// How long a step lasts: a number of frame slots, or a time that the frame rate turns into slots.
struct SimDuration {
    int amount = 1;
    bool inFrames = true;  // false: amount is in milliseconds

    int frames(double rate) const;  // at least 1
};

struct ScenarioStep {
    enum class Kind {
        Frames,   // the same frame in each of `hold` slots
        Bytes,    // `bytes` (or randomCount random bytes) instead of a frame in each slot
        Silence,  // nothing at all for `hold`
    };
    Kind kind = Kind::Frames;
    QByteArray bytes;     // Frames: the 9-byte frame; Bytes: the literal bytes
    int randomCount = 0;  // Bytes: this many random bytes, drawn afresh each slot
    SimDuration hold;
    int junkBefore = 0;  // Frames: random bytes sent right before each frame, as on a line picked up mid-frame
    int splitAt = 0;     // Frames: 1..8 sends the frame in two writes, cut after this many bytes
    int line = 0;        // where the step came from in the script
};

struct Scenario {
    QList<ScenarioStep> steps;
};

// Repeats are unrolled; a script that would unroll past this many steps is refused.
inline constexpr int kMaxScenarioSteps = 200000;

// The steps of the script, or a failure whose message is "line N: what is wrong".
OutcomeOf<Scenario> parseScenario(const QString &text);

}  // namespace vantrel
