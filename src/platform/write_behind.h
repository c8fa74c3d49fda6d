#pragma once
// A long file written on a thread of its own while the caller makes its next bytes: the caller fills one
// chunk while the other goes to the sink, so making the lines and writing them overlap, and the flush
// to disk at the end is done there too. The caller never touches the sink while this holds it. The
// first failed write, with the system's reason, reaches the caller at its next step; after it, or once
// the caller stops, nothing more is written.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QByteArray>

#include "platform/byte_sink.h"

namespace vantrel {

class WriteBehind {
public:
    // What one chunk holds before it is handed on: large enough for few writes, small enough that the
    // writing starts early and the last chunk, written after the caller is done, is short.
    static constexpr qint64 kChunkBytes = qint64(1) << 20;
    // While the caller waits for the writer (a slow disk), `waiting` is asked this often: ok to wait on,
    // or the failure that ends the caller's step (the write under way still ends first).
    static constexpr int kWaitMs = 25;
    using Waiting = std::function<Outcome()>;

    explicit WriteBehind(ByteSink &sink, Waiting waiting = {});
    // Waits for the write under way and drops what was not handed on yet: what stops early leaves an
    // incomplete file, which the caller must not commit.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // Where the caller's next bytes go, with room for `size` of them (at most kChunkBytes), after handing
    // the chunk on when it has not that room left; the writer's failure so far instead.
    OutcomeOf<char *> room(qint64 size);
    // The caller's bytes end at `end`, within the room last given.
    void filled(char *end) { filled_ = end - chunks_[filling_].get(); }
    // Copies `size` bytes in, as room() and filled() would.
    Outcome write(const char *data, qint64 size);
    Outcome write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }

    // Hands on what is left and waits until every byte is written and flushed to the disk: ok, or the
    // first failure.
    Outcome finish();

private:
    enum class Job { None, Write, Flush };
    Outcome waitForWriter(std::unique_lock<std::mutex> &lock);
    Outcome handOn();  // gives the filled chunk to the writer once it is done with the other one
    void run();

    ByteSink &sink_;
    Waiting waiting_;
    std::unique_ptr<char[]> chunks_[2];
    int filling_ = 0;    // the caller's chunk; the other is the writer's
    qint64 filled_ = 0;  // how much of the caller's chunk is filled

    std::mutex mutex_;
    std::condition_variable changed_;
    Job job_ = Job::None;  // the writer's next or current job
    qint64 handed_ = 0;    // the bytes of the writer's chunk a Write job writes
    bool stopping_ = false;
    Outcome failed_ = Outcome::success();
    std::atomic<bool> failing_ = false;  // failed_ holds a failure: asked at every step without the lock
    std::thread writer_;
};

}  // namespace vantrel
