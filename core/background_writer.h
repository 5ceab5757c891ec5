#pragma once

#include "core/files/file_system.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

namespace vorlith {

// Writes one piece of memory at a time to a file on a thread of its own, so that a copy reads its
// next bytes while the last ones are written. Only the write runs there: what a failure means is
// decided by the caller once it has waited for it.
class BackgroundWriter {
public:
    BackgroundWriter();
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // start: begins writing the `size` bytes at `data` to `to`, continuing short writes, on the
    // writer's thread (on the caller's when no thread could be started). The file and the bytes
    // are the writer's until wait(); a write started before must have been waited for.
    void start(File& to, const char* data, std::size_t size);
    // busy: a write was started and not yet waited for.
    bool busy() const { return busy_; }

    struct Result {
        std::size_t written = 0;    // bytes stored
        std::exception_ptr failure; // why the rest was not, when it was not
    };
    // wait: waits for the write started last and gives back what it did.
    Result wait();

private:
    void run();
    void write(); // the write itself, into result_

    File* to_ = nullptr;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    Result result_;
    bool busy_ = false; // the caller's side only

    std::mutex lock_;
    std::condition_variable changed_;
    bool given_ = false; // a write waits for the thread, or runs there
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vorlith
