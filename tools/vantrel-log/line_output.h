#pragma once
// Where the sample lines go: standard output or a file opened for appending. Each line is one write
// that reaches the file before the next sample is taken, and a line that only partly fits (a full
// disk, a size limit) is taken back, so the output never ends in half a line.
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/outcome.h"

namespace vantrel {

class LineOutput {
public:
    // Standard output, not owned.
    static std::unique_ptr<LineOutput> standardOutput();
    // `path` opened for appending and created when missing. A FIFO without a reader is refused instead
    // of waiting for one. A failure, with the reason, when it cannot be opened.
    static OutcomeOf<std::unique_ptr<LineOutput>> append(const QString &path);

    LineOutput(int fd, QString name, bool owned);
    ~LineOutput();
    LineOutput(const LineOutput &) = delete;
    LineOutput &operator=(const LineOutput &) = delete;

    // True unless it is a file that already holds something: a header goes only at a file's start.
    bool startsEmpty() const;
    // The first bytes of the file it appends to, up to `limit` of them: "" when it starts empty. A
    // failure, with the system's reason, when they cannot be read.
    OutcomeOf<QByteArray> firstBytes(int limit) const;
    // A failure with a message is the system's reason; one without means the reader of the pipe went
    // away, having all it wanted (| head), which is the end of the output and nothing to tell.
    Outcome write(const QByteArray &line);
    QString name() const { return name_; }  // "standard output" or the path

private:
    int fd_;
    QString name_;
    bool owned_;
};

}  // namespace vantrel
