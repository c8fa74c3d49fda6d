#include "platform/write_behind.h"

#include "platform/safe_file_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantrel {

WriteBehind::WriteBehind(SafeFileWriter &file) : file_(file)
{
    for (std::unique_ptr<char[]> &chunk : chunks_)
        chunk.reset(new char[std::size_t(kChunkBytes)]);
    writer_ = std::thread([this] { run(); });
}

WriteBehind::~WriteBehind()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void WriteBehind::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || handed_ >= 0; });
        // Once the caller stops, what it handed on and the writer has not begun is never written.
        if (stopping_)
            return;
        const char *chunk = chunks_[1 - filling_].get();
        const qint64 size = handed_;
        lock.unlock();
        const Outcome written = file_.write(chunk, size);
        lock.lock();
        if (!written.ok && failed_.ok) {
            failed_ = written;
            failing_.store(true, std::memory_order_release);
        }
        handed_ = -1;
        changed_.notify_all();
    }
}

Outcome WriteBehind::handOn()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return handed_ < 0; });
    if (!failed_.ok)
        return failed_;
    if (filled_ > 0) {
        filling_ = 1 - filling_;
        handed_ = std::exchange(filled_, 0);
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
    changed_.wait(lock, [this] { return handed_ < 0; });
    return failed_;
}

}  // namespace vantrel
