// A long run of writes at the end of a file (a calculation's new record
// versions) through two blocks: while one goes out on a thread of its own,
// the other fills, so that the system's work of writing overlaps the work
// of filling. Each block writes through a handle of its own on the file.
//
// Invariant: at most one block is on its way, covering the file's bytes
// from where its write began to SentEnd(); the block that fills begins
// its write where that one ends. The caller touches the block on its way
// only after Wait.
#pragma once

#include "storage/datafile/ReadWriteCache.h"
#include "support/TFile.h"
#include "support/string.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class TBackgroundWriter {
public:
    // Two blocks of size bytes, buffering writes as writeBehind says, on
    // the file at path. Without their handles or memory nothing is valid.
    TBackgroundWriter(const string& path, std::int32_t size, bool writeBehind);
    // Waits for the block on its way.
    ~TBackgroundWriter();
    TBackgroundWriter(const TBackgroundWriter&) = delete;
    TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

    bool IsValid() const;
    // The block that fills.
    TReadWriteCache& Filling() { return *blocks_[filling_].cache; }
    // Begins the filling block's write at file offset at.
    bool Begin(std::int64_t at);
    // Waits for the block before, then sends the filling one on its way
    // (written at once where no thread can take it); the other one fills.
    // False, nothing sent, when the one before did not go out whole.
    bool Send();
    bool Sending() const { return sending_; }
    std::int64_t SentEnd() const { return sentEnd_; }
    // Waits for the block on its way: true when it went out whole, or none
    // was on its way.
    bool Wait();

private:
    struct Block {
        std::unique_ptr<TReadWriteCache> cache;
        TFile file;
    };
    static bool WriteOut(Block& block);
    // False when no thread can take the writes.
    bool StartThread();
    void Run();

    Block blocks_[2];
    int filling_ = 0;
    bool sending_ = false;
    std::int64_t sentEnd_ = 0;
    // Shared with the thread, under mutex_: the block it is to write, or
    // null, whether it wrote the last whole, and whether it is to stop.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Block* job_ = nullptr;
    bool written_ = true;
    bool stop_ = false;
    bool asleep_ = false;   // the thread waits on wake_
    bool waiting_ = false;  // Wait waits on done_
    // Set with job_ (and stop_) and cleared with job_, for waiting awake
    // without the mutex.
    std::atomic<bool> posted_{false};
    std::thread thread_;
};
