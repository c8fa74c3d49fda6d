#pragma once
// Opening one of the program's files so that the open itself can never hang the window: a FIFO or a
// device at the name would otherwise wait in the kernel for its other end. The type is judged on the
// open handle, so nothing can be swapped in between a look at the name and the open.
#include <QFile>
#include <QString>
#include <sys/types.h>

#include "platform/outcome.h"

namespace vantrel {

// `flags` are open(2) flags (O_RDONLY, O_RDWR | O_CREAT, ...); O_NONBLOCK and O_CLOEXEC are added,
// and O_NONBLOCK is taken off again once the file is known to be a regular one. The value is the open
// descriptor, owned by the caller; on failure the message is words that can end a message
// ("it is not a regular file").
OutcomeOf<int> openRegularFile(const QString &path, int flags, int mode = 0666);

// The same for a QFile, which then owns the descriptor. ReadOnly opens an existing file; WriteOnly and
// ReadWrite create it when missing; Truncate, Append, NewOnly and ExistingOnly mean what they mean to QFile.
Outcome openRegularFile(QFile &file, QIODevice::OpenMode mode);

// The first `maxBytes` of a regular file, the way the program reads its own small files: opened as
// above, so a FIFO or a device at the name is refused and never waited on; a read that fails part way
// is a failure, not a short file.
OutcomeOf<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

// Why a name is refused, as words that can end a message: "it is not a regular file", naming what it is
// when the caller knows it from a stat's st_mode ("it is a named pipe (FIFO), not a regular file"), and
// the name itself in place of "it" when one is given ("/prog/BUFFER.SWP.lock is not a regular file").
QString notRegularFileReason(mode_t kind = 0, const QString &subject = QString());

}  // namespace vantrel
