/*
 * Passes bytes from a caller to a sink through two chunks that change roles. The caller fills one
 * without the lock, while job_, guarded by the mutex, tells the writer thread to write the other
 * or to flush. The chunks are swapped only when no job is set, so the two threads never use the
 * same one at once. The output is complete only once finish() has returned ok.
 */
#include "platform/write_behind.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace vantrel {

WriteBehind::WriteBehind(ByteSink &sink, Waiting waiting) : sink_(sink), waiting_(std::move(waiting))
{
    for (std::unique_ptr<char[]> &chunk : chunks_)
        chunk.reset(new char[std::size_t(kChunkBytes)]);
    writer_ = std::thread([this] { run(); });
}

WriteBehind::~WriteBehind()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void WriteBehind::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || job_ != Job::None; });
        // Once the caller stops, what it handed on and the writer has not begun is never written.
        if (stopping_)
            return;
        const Job job = job_;
        const char *chunk = chunks_[1 - filling_].get();
        const qint64 size = handed_;
        lock.unlock();
        const Outcome done = job == Job::Write ? sink_.write(chunk, size) : sink_.flush();
        lock.lock();
        if (!done.ok && failed_.ok) {
            failed_ = done;
            failing_.store(true, std::memory_order_release);
        }
        // Cleared in the same locked stretch that records a failure, so whoever sees the writer
        // idle sees the failure too.
        job_ = Job::None;
        changed_.notify_all();
    }
}

Outcome WriteBehind::waitForWriter(std::unique_lock<std::mutex> &lock)
{
    const auto idle = [this] { return job_ == Job::None; };
    while (!changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), idle)) {
        if (!waiting_)
            continue;
        // Asked without the lock: it may take its time, and the writer goes on meanwhile.
        lock.unlock();
        const Outcome goOn = waiting_();
        lock.lock();
        if (!goOn.ok)
            return goOn;
    }
    return failed_;
}

Outcome WriteBehind::handOn()
{
    std::unique_lock lock(mutex_);
    if (const Outcome idle = waitForWriter(lock); !idle.ok)
        return idle;
    if (filled_ > 0) {
        filling_ = 1 - filling_;
        handed_ = std::exchange(filled_, 0);
        job_ = Job::Write;
        lock.unlock();
        changed_.notify_all();
    }
    return Outcome::success();
}

OutcomeOf<char *> WriteBehind::room(qint64 size)
{
    if (failing_.load(std::memory_order_acquire)) {
        const std::lock_guard lock(mutex_);
        return OutcomeOf<char *>::failure(failed_.message);
    }
    Q_ASSERT(size <= kChunkBytes);
    // With 1048000 bytes filled, a request for 576 still fits; one for 600 hands the chunk on and
    // starts the other at 0.
    if (filled_ + size > kChunkBytes) {
        if (const Outcome handed = handOn(); !handed.ok)
            return OutcomeOf<char *>::failure(handed.message);
    }
    return OutcomeOf<char *>::success(chunks_[filling_].get() + filled_);
}

Outcome WriteBehind::write(const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 part = std::min(size, kChunkBytes);
        const OutcomeOf<char *> at = room(part);
        if (!at.ok)
            return at;
        std::memcpy(at.value, data, std::size_t(part));
        filled_ += part;
        data += part;
        size -= part;
    }
    return Outcome::success();
}

Outcome WriteBehind::finish()
{
    if (const Outcome handed = handOn(); !handed.ok)
        return handed;
    std::unique_lock lock(mutex_);
    if (const Outcome written = waitForWriter(lock); !written.ok)
        return written;
    // There is one job slot, so the flush is set only after the last write has ended; set earlier,
    // it would replace that write.
    job_ = Job::Flush;
    changed_.notify_all();
    return waitForWriter(lock);
}

}  // namespace vantrel
