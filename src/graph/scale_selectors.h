#pragma once
// The entries of the amplitude and sample selectors, what each one means, their tooltips,
// and which functions get a Y range symmetric about zero.
#include "meter/func_index.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vantrel {

QStringList amplitudeEntries();
// R of an amplitude entry (0 = automatic); none for an index that is no entry.
std::optional<double> amplitudeRange(int index);
QString amplitudeTooltip(int index);

QStringList sampleEntries();
// N of a sample entry (0 = automatic); none for an index that is no entry.
std::optional<std::int16_t> sampleWindow(int index);
QString sampleTooltip(int index);

// DC volts, DC amps, logic, dBm and temperature swing both ways, and so does anything in REL.
bool isSignedFunction(FuncIndex function, bool relOn);

}  // namespace vantrel
