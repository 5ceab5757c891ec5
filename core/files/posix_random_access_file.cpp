/*
 * Reads and writes open files at explicit byte offsets through pread and pwrite, so calls share no
 * file position and can come in any order. Each object owns one descriptor, which passes on by
 * move and is closed by close() or else by the destructor. Failed system calls are raised as
 * RecoveryError, apart from those that have an ordinary answer, such as a name already taken.
 */
#include "core/files/random_access_file.h"

#include "core/recovery/recovery_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlith {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& name, int error) {
    throw RecoveryError("Cannot " + what + " " + name + ": " + std::strerror(error));
}

// Marks an object that owns no descriptor; a successful open never returns it.
constexpr std::intptr_t kClosed = -1;

} // namespace

RandomAccessFile RandomAccessFile::open_read(const std::string& name) {
    // O_NONBLOCK: a FIFO with that name is not waited on; reading it at a position fails instead.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("open", name, errno);
    return RandomAccessFile(fd, name);
}

std::optional<RandomAccessFile> RandomAccessFile::create_new(const std::string& name) {
    // O_EXCL: a name held by anything, a link included, fails with EEXIST.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // A taken name is an answer, not a failure: the caller gets nothing and the existing file is
    // untouched.
    if (fd < 0 && errno == EEXIST)
        return std::nullopt;
    if (fd < 0)
        fail("create", name, errno);
    return RandomAccessFile(fd, name);
}

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : handle_(other.handle_), name_(std::move(other.name_)) {
    // Without this both destructors would close the same number, which by then might belong to
    // another file.
    other.handle_ = kClosed;
}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != kClosed)
            ::close(static_cast<int>(handle_));
        handle_ = other.handle_;
        name_ = std::move(other.name_);
        other.handle_ = kClosed;
    }
    return *this;
}

RandomAccessFile::~RandomAccessFile() {
    // A failed close goes unnoticed here; call close() first where it matters.
    if (handle_ != kClosed)
        ::close(static_cast<int>(handle_));
}

// Returns less than `size` only when the file ends first: 20 bytes asked at offset 90 of a
// 100-byte file give 10, then 0, so 10 is returned.
std::size_t RandomAccessFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(static_cast<int>(handle_), buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("read", name_, errno);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Stores all bytes or raises; after a failure, a first portion may already be in the file.
void RandomAccessFile::write_at(std::uint64_t offset, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(static_cast<int>(handle_), data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("write", name_, n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

std::uint64_t RandomAccessFile::size() {
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0)
        fail("read", name_, errno);
    return static_cast<std::uint64_t>(info.st_size);
}

void RandomAccessFile::close() {
    const int fd = static_cast<int>(handle_);
    // Cleared before closing, so that the destructor does not close the number again when this
    // raises; a second close() does nothing.
    handle_ = kClosed;
    if (fd >= 0 && ::close(fd) != 0)
        fail("write", name_, errno);
}

void remove_file(const std::string& name) {
    // A file already gone counts as removed.
    if (::unlink(name.c_str()) != 0 && errno != ENOENT)
        fail("remove", name, errno);
}

// An existing file at `to` is replaced.
void rename_file(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail("rename", from, errno);
}

// Follows links; a folder, a FIFO or a name that stat cannot reach gives false.
bool file_exists(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace vorlith
