#pragma once

#include "core/files/file_system.h"

#include <memory>
#include <string>

namespace vorlith::testing {

// The file operations that the double can fail.
enum class FileOp { Open, Create, Read, Write, Close };

// A file system double over a real one: from the `nth` call of a chosen operation on, that
// operation fails with the failure the file layer raises for it (EFOpenError, EFCreateError or
// EFilerError, with `reason` as its message) until repair(). A failed close still closes the real
// file. It stands in for a failing disk wherever no root is at hand: no FUSE, no tmpfs. Its files
// never lend their bytes, so that every read is one it can fail.
class FailingFileSystem final : public FileSystem {
public:
    explicit FailingFileSystem(FileSystem& real) : real_(real) {}

    // fail_at: the `nth` (from 1) call of `op` from now on fails, and every one after it.
    void fail_at(FileOp op, int nth, std::string reason = "Input/output error");
    void repair() { armed_ = false; }
    // failures: how many calls the double has failed.
    int failures() const { return failures_; }

    // check: counts a call of `op` and raises its failure when it is due.
    void check(FileOp op);

    std::optional<FileInfo> inspect(const std::string& name) override { return real_.inspect(name); }
    std::unique_ptr<File> open_read(const std::string& name) override;
    std::unique_ptr<File> create(const std::string& name, bool flush_to_device) override;
    std::unique_ptr<File> create_part(const std::string& name, bool flush_to_device) override;
    std::unique_ptr<File> create_new(const std::string& name, bool flush_to_device) override;
    void replace(const std::string& from, const std::string& to) override { real_.replace(from, to); }
    void remove(const std::string& name) override { real_.remove(name); }
    std::vector<std::string> names_in_folder(const std::string& folder) override {
        return real_.names_in_folder(folder);
    }

private:
    FileSystem& real_;
    bool armed_ = false;
    FileOp op_ = FileOp::Read;
    int nth_ = 0;
    int calls_ = 0;
    int failures_ = 0;
    std::string reason_;
};

} // namespace vorlith::testing
