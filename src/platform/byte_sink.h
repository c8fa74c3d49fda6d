#pragma once
// Where bytes written behind go, on the writer's thread: SafeFileWriter is one, a test's slow sink another.
#include "platform/outcome.h"

#include <QtGlobal>

namespace vantrel {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends after what was written before.
    virtual Outcome write(const char *data, qint64 size) = 0;
    // Everything written so far is on the disk.
    virtual Outcome flush() = 0;
};

}  // namespace vantrel
