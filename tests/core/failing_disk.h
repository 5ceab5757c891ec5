#pragma once

#include "temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorlith::testing {

// A folder of files that this process serves to the kernel through FUSE, so that a read or a close
// can be made to fail for real: the file layer's read() gets EIO from the system, as from a disk
// with a bad block, and its close() gets EIO, as from a disk that fails a write it had deferred
// (the kernel passes the answer to a close's flush back to close()). Files put here are read-only;
// files created here are writable, and may be renamed and removed. Mounting needs root (or the
// right to mount FUSE): check mounted() and skip when it is false. The files bypass the page
// cache, so every read and write reaches this server.
class FailingDisk {
public:
    FailingDisk() : FailingDisk(std::filesystem::temp_directory_path()) {}
    // Mounted on a fresh folder in `base` (under /run/media, names on it count as removable).
    explicit FailingDisk(const std::filesystem::path& base);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    bool mounted() const { return server_.joinable(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }

    // put: a new read-only file `name` on this disk holding `bytes`.
    void put(const std::string& name, std::string bytes);
    // break_at: from now on, every read of `name` that reaches byte `offset` fails, until repair().
    void break_at(const std::string& name, std::int64_t offset);
    // break_close: from now on, closing a file named `name` fails, after `spared` closes of files
    // of that name that still succeed; until repair().
    void break_close(const std::string& name, int spared = 0);
    // break_sync: from now on, flushing a file named `name` to the device fails; until repair().
    void break_sync(const std::string& name);
    void repair();

private:
    struct BadBlock {
        std::string name;
        std::int64_t offset;
    };
    struct BadClose {
        std::string name;
        int spared;
    };
    struct Node {
        std::string name;
        std::string bytes;
        bool writable = false;
        bool gone = false; // removed, or replaced by a rename; its number is not used again
    };

    std::uint64_t find(const std::string& name) const; // the node of that name, or 0
    void answer_entry(std::uint64_t unique, std::uint64_t node, const void* open = nullptr);
    void answer_write(std::uint64_t unique, std::uint64_t node, const char* body);
    void answer_rename(std::uint64_t unique, const char* body);
    void answer_flush(std::uint64_t unique, std::uint64_t node);

    void serve();
    void answer(std::uint64_t unique, int error, const void* data = nullptr, std::size_t size = 0);
    void answer_request(const char* request, std::size_t size);

    TempDir dir_;
    int device_ = -1;
    int stop_ = -1; // an eventfd that tells the server to return
    std::thread server_;
    std::mutex mutex_;        // guards what follows: the test's thread changes it while the server reads it
    std::vector<Node> files_; // node id = index + 2
    std::optional<BadBlock> bad_block_;
    std::optional<BadClose> bad_close_;
    std::optional<std::string> bad_sync_;
};

} // namespace vorlith::testing
