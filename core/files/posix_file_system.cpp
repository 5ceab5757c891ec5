#include "core/files/file_system.h"

#include "core/failures.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <type_traits>

#include <dirent.h>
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

// Files read from at least this long are announced as read in sequence.
constexpr std::int64_t kReadAheadFrom = std::int64_t{1} << 20;

class PosixFile final : public File {
public:
    PosixFile(int fd, std::string name, bool flush_to_device)
        : fd_(fd), name_(std::move(name)), flush_to_device_(flush_to_device) {}
    int fd() const { return fd_; }
    // A regular file opened for reading with this many bytes.
    void set_regular_size(std::int64_t size) { size_at_open_ = size; }
    ~PosixFile() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        if (ended_)
            return 0;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0) {
                // A regular file that gave fewer bytes than asked, ending where its size at the open
                // said, has ended: no further read needs to say so. (Many small parts cost one read
                // each instead of two.)
                position_ += n;
                ended_ = n > 0 && static_cast<std::size_t>(n) < size && position_ == size_at_open_;
                return static_cast<std::size_t>(n);
            }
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

    std::int64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            throw EFilerError(reason("Cannot read the size of", name_, errno));
        return st.st_size;
    }

    void cut_to(std::int64_t size) override {
        if (::ftruncate(fd_, size) != 0 || ::lseek(fd_, size, SEEK_SET) != size)
            throw EFilerError(reason("Cannot write", name_, errno));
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
    std::int64_t size_at_open_ = -1; // of a regular file opened for reading; -1 for any other
    std::int64_t position_ = 0;      // of the next byte to read
    bool ended_ = false;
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
                    S_ISDIR(st.st_mode),
                    S_ISREG(st.st_mode)};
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
        if (S_ISREG(st.st_mode)) {
            file->set_regular_size(st.st_size);
            // Read once from start to end, so the system may read further ahead; a small file is
            // read at once and spared the call.
            if (st.st_size >= kReadAheadFrom)
                ::posix_fadvise(file->fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
        }
        return file;
    }

    std::unique_ptr<File> create(const std::string& name, bool flush_to_device) override {
        // No O_TRUNC: the file is emptied only once this run holds it, so a file held by someone
        // else (the input of this very split, say) keeps its bytes.
        struct stat st {};
        auto file = open_file<EFCreateError>(name, O_WRONLY | O_CREAT, flush_to_device, st);
        return empty_held(std::move(file), name, st);
    }

    std::unique_ptr<File> create_part(const std::string& name, bool flush_to_device) override {
        // As create, but a link at the name is not followed (the open fails), and a FIFO is not
        // waited on: it is refused below with anything else that is no regular file.
        struct stat st {};
        std::unique_ptr<PosixFile> file;
        try {
            file = open_file<EFCreateError>(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, flush_to_device, st);
        } catch (const EFCreateError&) {
            struct stat there {};
            if (::lstat(name.c_str(), &there) == 0 && S_ISLNK(there.st_mode))
                throw EFCreateError("Cannot create file " + name +
                                    ": a symbolic link has that name, and a part is never written through one");
            if (::lstat(name.c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISDIR(there.st_mode))
                throw no_file_there(name);
            throw;
        }
        if (!S_ISREG(st.st_mode))
            throw no_file_there(name);
        return empty_held(std::move(file), name, st);
    }

    std::unique_ptr<File> create_new(const std::string& name, bool flush_to_device) override {
        // O_EXCL: a name held by anything, a link included (dangling or not), fails with EEXIST.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno == EEXIST)
            return nullptr;
        if (fd < 0)
            throw EFCreateError(reason("Cannot create file", name, errno));
        auto file = std::make_unique<PosixFile>(fd, name, flush_to_device);
        if (!lock_exclusively(fd))
            throw EFCreateError(reason("Cannot create file", name, errno));
        return file;
    }

    void replace(const std::string& from, const std::string& to) override {
        // The target must be free to be created over: not read-only, and held by nobody. A link
        // there is replaced itself: what it points to is not looked at.
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                throw EFCreateError(reason("Cannot create file", to, EACCES));
            const int fd = ::open(to.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (fd >= 0) {
                const bool free = lock_exclusively(fd);
                const int error = errno;
                ::close(fd);
                if (!free)
                    throw EFCreateError(reason("Cannot create file", to, error));
            }
        }
        if (::rename(from.c_str(), to.c_str()) != 0)
            throw EFCreateError(reason("Cannot create file", to, errno));
    }

    void remove(const std::string& name) override {
        if (::unlink(name.c_str()) != 0)
            throw EFilerError(reason("Cannot remove", name, errno));
    }

    std::vector<std::string> names_in_folder(const std::string& folder) override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir)
            return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }

private:
    static EFCreateError no_file_there(const std::string& name) {
        return EFCreateError("Cannot create file " + name + ": something that is no file has that name");
    }

    // empty_held: a file just opened for a create (`st` tells what it is) held without sharing and
    // emptied; EFCreateError when it is read-only or someone else holds it.
    static std::unique_ptr<File> empty_held(std::unique_ptr<PosixFile> file, const std::string& name,
                                            const struct stat& st) {
        // Root may write anywhere; a file that grants nobody write permission is still read-only.
        if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw EFCreateError(reason("Cannot create file", name, EACCES));
        if (!lock_exclusively(file->fd()))
            throw EFCreateError(reason("Cannot create file", name, errno));
        if (S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(file->fd(), 0) != 0)
            throw EFCreateError(reason("Cannot create file", name, errno));
        return file;
    }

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
    return std::make_unique<PosixFile>(fd, "standard output", false);
}

std::optional<FileInfo> inspect_standard_output() {
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0)
        return std::nullopt;
    return info_of(st);
}

} // namespace vorlith
