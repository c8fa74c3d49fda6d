#pragma once
// For a test of something that must never wait in the open of a FIFO: should it, a writer opened at
// the FIFO (and only a FIFO) after a few seconds lets the open return, so the test fails instead of hanging, and says
// why.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vantrel {

class FifoGuard {
public:
    explicit FifoGuard(const QString &fifo) : name_(QFile::encodeName(fifo))
    {
        thread_ = std::thread([this] {
            for (int i = 0; i < 30 && !done_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Opening the write end succeeds only while a reader waits at the other; go on opening, for
            // code that opens the FIFO more than once.
            while (!done_) {
                struct stat st {};
                const bool fifo = ::stat(name_.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
                const int fd = !fifo ? -1 : ::open(name_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    released_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~FifoGuard() { finish(); }
    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    // True once the guard had to let an open go: the code under test waited for a writer.
    bool finish()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return released_;
    }

private:
    QByteArray name_;
    std::atomic<bool> done_{false};
    std::atomic<bool> released_{false};
    std::thread thread_;
};

}  // namespace vantrel
