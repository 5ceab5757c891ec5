#include "core/background_writer.h"

#include <system_error>

namespace vorlith {

BackgroundWriter::BackgroundWriter() {
    try {
        thread_ = std::thread(&BackgroundWriter::run, this);
    } catch (const std::system_error&) {
        // No thread: each write runs in start() instead.
    }
}

BackgroundWriter::~BackgroundWriter() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundWriter::start(File& to, const char* data, std::size_t size) {
    to_ = &to;
    data_ = data;
    size_ = size;
    result_ = {};
    busy_ = true;
    if (!thread_.joinable()) {
        write();
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock_);
        given_ = true;
    }
    changed_.notify_all();
}

BackgroundWriter::Result BackgroundWriter::wait() {
    if (thread_.joinable()) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return !given_; });
    }
    busy_ = false;
    return result_;
}

void BackgroundWriter::run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return given_ || stopping_; });
        if (!given_)
            return;
        guard.unlock();
        write();
        guard.lock();
        given_ = false;
        changed_.notify_all();
    }
}

void BackgroundWriter::write() {
    try {
        while (result_.written < size_)
            result_.written += to_->write(data_ + result_.written, size_ - result_.written);
    } catch (...) {
        result_.failure = std::current_exception();
    }
}

} // namespace vorlith
