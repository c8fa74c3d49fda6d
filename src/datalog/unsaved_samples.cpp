#include "datalog/unsaved_samples.h"

namespace vantrel {

void UnsavedSamples::markSaved(qint64 samples)
{
    savedUpTo = samples;
    everSaved = true;
}

qint64 UnsavedSamples::count(const SampleBuffer &buffer) const
{
    // The buffer only grows between two clears, and a clear resets the mark; a mark beyond the buffer
    // still must not hide what it holds.
    const qint64 logged = buffer.samplesLogged();
    return logged >= savedUpTo ? logged - savedUpTo : logged;
}

LossWarning lossWarning(const UnsavedSamples &unsaved, const SampleBuffer &buffer)
{
    const qint64 count = unsaved.count(buffer);
    if (count <= 0)
        return {};
    const QString samples = count == 1 ? QStringLiteral("1 sample") : QStringLiteral("%1 samples").arg(count);
    return {unsaved.everSaved ? QStringLiteral("%1 logged since the last save will be lost.").arg(samples)
                              : QStringLiteral("%1 logged and not saved will be lost.").arg(samples),
            true};
}

}  // namespace vantrel
