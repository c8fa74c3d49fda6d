#pragma once
// Standard error of the logger: messages, one a line, and on a terminal a live status line under
// them that each message moves down.
#include <QString>

namespace vantrel {

class Console {
public:
    // `fd` is written to; `terminal` shows the status line (plain messages only otherwise).
    Console(int fd, bool terminal) : fd_(fd), terminal_(terminal) {}
    // Standard error, with the status line when it is a terminal.
    static Console standardError();

    void say(const QString &message);  // "vantrel-log: " in front
    void setStatus(const QString &status);
    void clearStatus();
    bool isTerminal() const { return terminal_; }

private:
    void put(const QByteArray &bytes) const;

    int fd_;
    bool terminal_;
    QString status_;
};

}  // namespace vantrel
