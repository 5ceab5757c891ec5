#include "files/file_system.h"

#include "rules/failures.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <type_traits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlith {

namespace {

std::string reason(const std::string& what, const std::string& name, int error) {
    return what + " " + name + ": " + std::strerror(error);
}

// Takes the exclusive lock that stands for "without sharing"; false when another holder has it.
bool lock_exclusively(int fd) {
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

class PosixFile final : public File {
public:
    PosixFile(int fd, std::string name, bool flush_to_device)
        : fd_(fd), name_(std::move(name)), flush_to_device_(flush_to_device) {}
    // Only regular files on both ends copy inside the system: special files may report a length
    // of 0 and copy nothing.
    void set_regular(bool regular) { regular_ = regular; }
    int fd() const { return fd_; }
    ~PosixFile() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                throw EFilerError(reason("Cannot read", name_, errno));
        }
    }

    std::size_t write(const char* data, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::write(fd_, data, size);
            if (n > 0)
                return static_cast<std::size_t>(n);
            if (n == 0)
                throw EFilerError(reason("Cannot write", name_, ENOSPC));
            if (errno != EINTR)
                throw EFilerError(reason("Cannot write", name_, errno));
        }
    }

    std::optional<std::size_t> copy_to(File& target, std::size_t size) override {
        auto* other = dynamic_cast<PosixFile*>(&target);
        if (!other || !regular_ || !other->regular_)
            return std::nullopt;
        for (;;) {
            const ssize_t n = ::copy_file_range(fd_, nullptr, other->fd_, nullptr, size, 0);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                return std::nullopt;
        }
    }

    std::int64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            throw EFilerError(reason("Cannot read the size of", name_, errno));
        return st.st_size;
    }

    void close() override {
        const int fd = fd_;
        fd_ = -1;
        // Files that cannot be synced (pipes, terminals) have nothing to flush.
        const bool synced = !flush_to_device_ || ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
        const int sync_error = errno;
        if (::close(fd) != 0 && errno != EINTR)
            throw EFilerError(reason("Cannot close", name_, errno));
        if (!synced)
            throw EFilerError(reason("Cannot flush", name_, sync_error));
    }

private:
    int fd_;
    std::string name_;
    bool flush_to_device_;
    bool regular_ = false;
};

// A write to a pipe whose reader has gone then fails with EPIPE, which the write reports, instead
// of ending the process.
void ignore_broken_pipes() {
    static const bool ignored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

FileInfo info_of(const struct stat& st) {
    return FileInfo{{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                    st.st_size,
                    S_ISDIR(st.st_mode)};
}

class PosixFileSystem final : public FileSystem {
public:
    PosixFileSystem() { ignore_broken_pipes(); }

    std::optional<FileInfo> inspect(const std::string& name) override {
        struct stat st {};
        if (name.empty() || ::stat(name.c_str(), &st) != 0)
            return std::nullopt;
        return info_of(st);
    }

    std::unique_ptr<File> open_read(const std::string& name) override {
        struct stat st {};
        auto file = open_file<EFOpenError>(name, O_RDONLY, false, st);
        if (S_ISDIR(st.st_mode))
            throw EFOpenError(reason("Cannot open file", name, EISDIR));
        if (!lock_exclusively(file->fd()))
            throw EFOpenError(reason("Cannot open file", name, errno));
        ::posix_fadvise(file->fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
        return file;
    }

    std::unique_ptr<File> create(const std::string& name, bool flush_to_device) override {
        // No O_TRUNC: the file is emptied only once this run holds it, so a file held by someone
        // else (the input of this very split, say) keeps its bytes.
        struct stat st {};
        auto file = open_file<EFCreateError>(name, O_WRONLY | O_CREAT, flush_to_device, st);
        // Root may write anywhere; a file that grants nobody write permission is still read-only.
        if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw EFCreateError(reason("Cannot create file", name, EACCES));
        if (!lock_exclusively(file->fd()))
            throw EFCreateError(reason("Cannot create file", name, errno));
        if (S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(file->fd(), 0) != 0)
            throw EFCreateError(reason("Cannot create file", name, errno));
        return file;
    }

private:
    // open_file: opens `name` with `flags` and tells what it is in `st`; Error (the caller's failure
    // class) when either fails. The file closes again when the caller raises afterwards.
    template <class Error>
    static std::unique_ptr<PosixFile> open_file(const std::string& name, int flags, bool flush_to_device,
                                                struct stat& st) {
        const char* what = std::is_same_v<Error, EFOpenError> ? "Cannot open file" : "Cannot create file";
        const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0)
            throw Error(reason(what, name, errno));
        auto file = std::make_unique<PosixFile>(fd, name, flush_to_device);
        if (::fstat(fd, &st) != 0)
            throw Error(reason(what, name, errno));
        file->set_regular(S_ISREG(st.st_mode));
        return file;
    }
};
} // namespace

FileSystem& native_file_system() {
    static PosixFileSystem file_system;
    return file_system;
}

std::unique_ptr<File> open_standard_output() {
    ignore_broken_pipes();
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw EFCreateError(reason("Cannot create file", "standard output", error));
    }
    auto file = std::make_unique<PosixFile>(fd, "standard output", false);
    file->set_regular(S_ISREG(st.st_mode));
    return file;
}

std::optional<FileInfo> inspect_standard_output() {
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0)
        return std::nullopt;
    return info_of(st);
}

} // namespace vorlith
