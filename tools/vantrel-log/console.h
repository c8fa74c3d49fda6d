#pragma once
// Standard error of the logger: messages, one a line, and on a terminal a live status line under
// them that each message moves down.
#include <QString>

namespace vantrel {

// The status line as a terminal of `columns` columns shows it on one row: a line that reached the last
// column would wrap (or leave the cursor there), and erasing it from the start of its row would then
// leave its first rows standing. Empty when no row can be kept (the width unknown or too small): the
// status is then not drawn in place at all.
QString fittedStatus(const QString &status, int columns);

class Console {
public:
    // `fd` is written to; `terminal` shows the status line (plain messages only otherwise). `columns` is
    // the terminal's width; -1 asks the terminal at each status.
    Console(int fd, bool terminal, int columns = -1) : fd_(fd), terminal_(terminal), columns_(columns) {}
    // Standard error, with the status line when it is a terminal.
    static Console standardError();

    void say(const QString &message);  // "vantrel-log: " in front
    void setStatus(const QString &status);
    void clearStatus();
    bool isTerminal() const { return terminal_; }

private:
    void put(const QByteArray &bytes) const;
    int columns() const;

    int fd_;
    bool terminal_;
    int columns_;
    QString status_;
};

}  // namespace vantrel
