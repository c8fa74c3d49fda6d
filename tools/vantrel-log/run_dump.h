#pragma once
// vantrel-log --dump: the samples a run left in a buffer file, written out as text or CSV lines with
// no port and no display, for a bench PC reached over a terminal after its desktop went away.
#include "console.h"
#include "line_output.h"
#include "logger_options.h"

namespace vantrel {

// Writes every sample that `bufferFile` and the record of its run beside it hold, oldest first, in
// `format`, and says on the console how many there were and what could not be had. Returns the exit
// status: 0 when written, 1 when there is no run to write, another copy is logging into the file, or
// the output fails.
int dumpRun(const QString &bufferFile, LogFormat format, LineOutput &output, Console &console);

}  // namespace vantrel
