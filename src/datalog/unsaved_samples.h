#pragma once
// Which logged samples no successful save holds yet: what an exit or a clear would lose without a word.
// Any write of the whole log that succeeded (Save, Save As, an export of every sample) counts as a save
// and calls markSaved with the samples its file holds: the log goes on while it is written, and what
// was logged meanwhile is not saved.
#include "datalog/sample_buffer.h"

#include <QString>

namespace vantrel {

struct UnsavedSamples {
    qint64 savedUpTo = 0;    // samples the last successful save holds
    bool everSaved = false;  // since start-up or the last Clear memory

    void markSaved(qint64 samples);
    // Clear memory empties the buffer: there is nothing left to save, and nothing saved to count from.
    void reset() { *this = UnsavedSamples(); }
    qint64 count(const SampleBuffer &buffer) const;
};

// What the quit and clear questions add while samples are at stake: the box's informative text, how
// many samples the answer Yes throws away, and No as the default, so that a Return pressed out of habit
// keeps them. Nothing is added once every sample is saved.
struct LossWarning {
    QString informative;  // "" when nothing would be lost
    bool defaultNo = false;
};
LossWarning lossWarning(const UnsavedSamples &unsaved, const SampleBuffer &buffer);

}  // namespace vantrel
