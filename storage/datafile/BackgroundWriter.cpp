/*
 * Writes blocks in turn, one filled by the caller while the other goes to disk. The caller runs
 * Begin, fills the block and calls Send, which swaps the blocks and hands the full one to the
 * thread as job_. Run writes it, stores the result in written_ and clears job_; Wait collects that
 * result. The handover is guarded by mutex_, while posted_ lets both sides spin briefly before
 * they sleep.
 */
#include "storage/datafile/BackgroundWriter.h"

#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Rounds of waiting on the other thread awake before going to sleep: a
// block's write, or its filling, takes some ten to a hundred microseconds.
constexpr int SpinRounds = 100000;

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

} // namespace

TBackgroundWriter::TBackgroundWriter(const string& path, std::int32_t size, bool writeBehind)
{
    for (Block& block : blocks_) {
        block.cache = std::make_unique<TReadWriteCache>(size);
        block.cache->SetWriteBehind(writeBehind);
        // A failed open shows only in IsValid.
        block.file.Open(path.c_str(), TFile::ReadWrite);
    }
}

TBackgroundWriter::~TBackgroundWriter()
{
    // With no job left, the thread finds just stop_ when it wakes and returns.
    Wait();
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        posted_.store(true, std::memory_order_release);  // ends the thread's waiting awake
    }
    wake_.notify_one();
    thread_.join();
}

bool TBackgroundWriter::IsValid() const
{
    return blocks_[0].file.IsOpen() && blocks_[1].file.IsOpen();
}

bool TBackgroundWriter::Begin(std::int64_t at)
{
    Block& block = blocks_[filling_];
    // WriteOut checks the file's error state, so one left from an earlier write must not count
    // against this one.
    block.file.ClearError();
    if (!block.file.Seek(at))
        return false;
    block.cache->BeginWrite(&block.file);
    return true;
}

bool TBackgroundWriter::WriteOut(Block& block)
{
    return block.cache->EndWrite() && !block.file.Error();
}

bool TBackgroundWriter::Send()
{
    // This also frees the other block, which the caller fills next.
    if (!Wait())
        return false;
    Block& block = blocks_[filling_];
    // Read while the block still belongs to the caller; after the handover the thread uses its
    // cache.
    sentEnd_ = block.cache->Offset();
    filling_ = 1 - filling_;
    sending_ = true;
    if (!StartThread()) {
        // The result waits in written_ for the next Wait, as after a threaded write, so true here
        // does not yet mean written.
        written_ = WriteOut(block);
        return true;
    }
    bool asleep = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &block;
        posted_.store(true, std::memory_order_release);
        // Read under the mutex, so no wake-up is lost: a thread not yet asleep must take the mutex
        // first and then finds job_ set.
        asleep = asleep_;
    }
    // Waking a thread that sleeps costs far more than the write itself.
    if (asleep)
        wake_.notify_one();
    return true;
}

bool TBackgroundWriter::StartThread()
{
    // On a single processor the two would only wait for each other.
    if (thread_.joinable() || std::thread::hardware_concurrency() < 2)
        return thread_.joinable();
    try {
        thread_ = std::thread(&TBackgroundWriter::Run, this);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool TBackgroundWriter::Wait()
{
    if (!sending_)
        return true;
    // Spinning only saves the cost of sleeping; the check of job_ under the mutex decides.
    for (int spin = 0; spin < SpinRounds && posted_.load(std::memory_order_acquire); ++spin)
        Pause();
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_ = true;
    done_.wait(lock, [this] { return job_ == nullptr; });
    waiting_ = false;
    // A failure is reported once: the next Wait finds nothing on its way and returns true.
    sending_ = false;
    return written_;
}

void TBackgroundWriter::Run()
{
    for (;;) {
        for (int spin = 0; spin < SpinRounds && !posted_.load(std::memory_order_acquire); ++spin)
            Pause();
        std::unique_lock<std::mutex> lock(mutex_);
        asleep_ = true;
        wake_.wait(lock, [this] { return job_ != nullptr || stop_; });
        asleep_ = false;
        // A job comes before stopping; only without one does the thread end.
        if (!job_)
            return;
        Block& block = *job_;
        // Unlocked during the write, so that Send and Wait are not held up at the mutex; the block
        // is the thread's until job_ is null.
        lock.unlock();
        const bool written = WriteOut(block);
        lock.lock();
        written_ = written;
        job_ = nullptr;
        posted_.store(false, std::memory_order_release);
        if (waiting_)
            done_.notify_one();
    }
}
