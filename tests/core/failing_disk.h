#pragma once

#include "temp_dir.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorlith::testing {

// A folder of read-only files that this process serves to the kernel through FUSE, so that a read
// can be made to fail for real: the file layer's read() gets EIO from the system, as from a disk
// with a bad block. Mounting needs root (or the right to mount FUSE): check mounted() and skip
// when it is false. The files bypass the page cache, so every read reaches this server.
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    bool mounted() const { return server_.joinable(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }

    // put: a new file `name` on this disk holding `bytes`.
    void put(const std::string& name, std::string bytes);
    // break_at: from now on, every read of `name` that reaches byte `offset` fails, until repair().
    void break_at(const std::string& name, std::int64_t offset);
    void repair();

private:
    struct BadBlock {
        std::string name;
        std::int64_t offset;
    };

    void serve();
    void answer(std::uint64_t unique, int error, const void* data = nullptr, std::size_t size = 0);
    void answer_request(const char* request, std::size_t size);

    TempDir dir_;
    int device_ = -1;
    int stop_ = -1; // an eventfd that tells the server to return
    std::thread server_;
    std::mutex mutex_; // guards what follows: the test's thread changes it while the server reads it
    std::vector<std::pair<std::string, std::string>> files_; // name and bytes; node id = index + 2
    std::optional<BadBlock> bad_block_;
};

} // namespace vorlith::testing
