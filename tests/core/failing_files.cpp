/*
 * Wraps a real file system and its files so that chosen calls fail on cue. The wrapped opens,
 * creates, reads, writes and closes all pass through FailingFileSystem::check(), which counts and
 * throws, so one count runs across all files of the double. The check comes before the real call:
 * a failed read or write does not reach the real file.
 */
#include "failing_files.h"

#include "core/failures.h"

namespace vorlith::testing {

namespace {

// A file of the double: each call asks the double first.
class FailingFile final : public File {
public:
    FailingFile(std::unique_ptr<File> real, FailingFileSystem& files) : real_(std::move(real)), files_(files) {}

    std::size_t read(char* buffer, std::size_t size) override {
        files_.check(FileOp::Read);
        return real_->read(buffer, size);
    }
    std::size_t write(const char* data, std::size_t size) override {
        files_.check(FileOp::Write);
        return real_->write(data, size);
    }
    std::int64_t size() override { return real_->size(); }
    // Counted as a Write, so a cut moves the place of the nth write too.
    void cut_to(std::int64_t size) override {
        files_.check(FileOp::Write);
        real_->cut_to(size);
    }
    void close() override {
        try {
            files_.check(FileOp::Close);
        } catch (const Failure&) {
            real_.reset(); // closed either way, as the real layer's files are
            throw;
        }
        real_->close();
    }

private:
    std::unique_ptr<File> real_;
    // Not owned: the file system has to outlive the files it hands out.
    FailingFileSystem& files_;
};

} // namespace

void FailingFileSystem::fail_at(FileOp op, int nth, std::string reason) {
    armed_ = true;
    op_ = op;
    nth_ = nth;
    // The count starts afresh with each arming; failures_ runs on.
    calls_ = 0;
    reason_ = std::move(reason);
}

void FailingFileSystem::check(FileOp op) {
    // Only calls of the armed operation reach the increment. With nth at 3, calls 1 and 2 pass,
    // and the third and later ones throw.
    if (!armed_ || op != op_ || ++calls_ < nth_)
        return;
    ++failures_;
    switch (op) {
    case FileOp::Open:
        throw EFOpenError(reason_);
    case FileOp::Create:
        throw EFCreateError(reason_);
    default:
        throw EFilerError(reason_);
    }
}

std::unique_ptr<File> FailingFileSystem::open_read(const std::string& name) {
    check(FileOp::Open);
    return std::make_unique<FailingFile>(real_.open_read(name), *this);
}

std::unique_ptr<File> FailingFileSystem::create(const std::string& name, bool flush_to_device) {
    check(FileOp::Create);
    return std::make_unique<FailingFile>(real_.create(name, flush_to_device), *this);
}

std::unique_ptr<File> FailingFileSystem::create_part(const std::string& name, bool flush_to_device) {
    check(FileOp::Create);
    return std::make_unique<FailingFile>(real_.create_part(name, flush_to_device), *this);
}

std::unique_ptr<File> FailingFileSystem::create_new(const std::string& name, bool flush_to_device) {
    check(FileOp::Create);
    auto file = real_.create_new(name, flush_to_device);
    // A null from the real layer is passed on, as a wrapper around it would have no file to call.
    return file ? std::make_unique<FailingFile>(std::move(file), *this) : nullptr;
}

} // namespace vorlith::testing
