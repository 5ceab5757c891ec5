#include "failing_disk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlith::testing {

namespace {

constexpr std::uint64_t kFirstFileNode = FUSE_ROOT_ID + 1;

fuse_attr attributes(std::uint64_t node, std::uint32_t mode, std::uint64_t size) {
    fuse_attr attr{};
    attr.ino = node;
    attr.mode = mode;
    attr.size = size;
    attr.blocks = (size + 511) / 512;
    attr.nlink = 1;
    attr.uid = ::getuid();
    attr.gid = ::getgid();
    attr.blksize = 4096;
    return attr;
}

} // namespace

FailingDisk::FailingDisk() {
    device_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device_ < 0)
        return;
    const std::string options = "fd=" + std::to_string(device_) +
                                ",rootmode=40000,user_id=" + std::to_string(::getuid()) +
                                ",group_id=" + std::to_string(::getgid());
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0 || ::mount("vorlith-test", dir_.path().c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        ::close(device_);
        ::close(stop_);
        return;
    }
    server_ = std::thread([this] { serve(); });
}

FailingDisk::~FailingDisk() {
    if (!mounted())
        return;
    ::umount2(dir_.path().c_str(), MNT_DETACH);
    const std::uint64_t stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(stop_, &stop, sizeof stop);
    server_.join();
    // Closing the device ends the connection, also when a file on this disk is still open: its
    // further reads fail instead of waiting for a server that is gone.
    ::close(device_);
    ::close(stop_);
}

void FailingDisk::put(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_.emplace_back(name, std::move(bytes));
}

void FailingDisk::break_at(const std::string& name, std::int64_t offset) {
    std::lock_guard lock(mutex_);
    bad_block_ = BadBlock{name, offset};
}

void FailingDisk::repair() {
    std::lock_guard lock(mutex_);
    bad_block_.reset();
}

void FailingDisk::serve() {
    // The kernel wants room for its largest request; reads come with no data, so this is plenty.
    std::vector<char> request(1 << 17);
    for (;;) {
        pollfd ready[] = {{device_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0 && errno == EINTR)
            continue;
        if (ready[1].revents != 0 || (ready[0].revents & POLLIN) == 0)
            return; // stopped, or the connection has ended
        const ssize_t size = ::read(device_, request.data(), request.size());
        if (size < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) // ENOENT: request withdrawn
            continue;
        if (size < static_cast<ssize_t>(sizeof(fuse_in_header)))
            return;
        answer_request(request.data(), static_cast<std::size_t>(size));
    }
}

void FailingDisk::answer(std::uint64_t unique, int error, const void* data, std::size_t size) {
    std::vector<char> reply(sizeof(fuse_out_header) + size);
    fuse_out_header header{};
    header.len = static_cast<std::uint32_t>(reply.size());
    header.error = -error;
    header.unique = unique;
    std::memcpy(reply.data(), &header, sizeof header);
    if (size > 0)
        std::memcpy(reply.data() + sizeof header, data, size);
    // A request that was interrupted meanwhile no longer takes an answer; nothing else can fail here.
    [[maybe_unused]] const ssize_t written = ::write(device_, reply.data(), reply.size());
}

void FailingDisk::answer_request(const char* request, std::size_t size) {
    fuse_in_header in;
    std::memcpy(&in, request, sizeof in);
    const char* body = request + sizeof in;
    std::lock_guard lock(mutex_);
    const std::size_t file_index = in.nodeid - kFirstFileNode;
    const bool is_file = in.nodeid >= kFirstFileNode && file_index < files_.size();

    switch (in.opcode) {
    case FUSE_INIT: {
        fuse_init_in init_in;
        std::memcpy(&init_in, body, std::min(sizeof init_in, size - sizeof in));
        fuse_init_out init{};
        init.major = FUSE_KERNEL_VERSION;
        init.minor = std::min<std::uint32_t>(init_in.minor, FUSE_KERNEL_MINOR_VERSION);
        init.max_readahead = init_in.max_readahead;
        init.max_write = 4096;
        init.time_gran = 1;
        return answer(in.unique, 0, &init, sizeof init);
    }
    case FUSE_LOOKUP: {
        const std::string name(body);
        const auto file = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f.first == name; });
        if (in.nodeid != FUSE_ROOT_ID || file == files_.end())
            return answer(in.unique, ENOENT);
        fuse_entry_out entry{};
        entry.nodeid = kFirstFileNode + static_cast<std::uint64_t>(file - files_.begin());
        entry.attr = attributes(entry.nodeid, S_IFREG | 0444, file->second.size());
        return answer(in.unique, 0, &entry, sizeof entry);
    }
    case FUSE_GETATTR: {
        fuse_attr_out out{};
        if (in.nodeid == FUSE_ROOT_ID)
            out.attr = attributes(in.nodeid, S_IFDIR | 0755, 0);
        else if (is_file)
            out.attr = attributes(in.nodeid, S_IFREG | 0444, files_[file_index].second.size());
        else
            return answer(in.unique, ENOENT);
        return answer(in.unique, 0, &out, sizeof out);
    }
    case FUSE_OPEN: {
        if (!is_file)
            return answer(in.unique, ENOENT);
        fuse_open_out open{};
        open.open_flags = FOPEN_DIRECT_IO; // no page cache: every read comes here
        return answer(in.unique, 0, &open, sizeof open);
    }
    case FUSE_READ: {
        fuse_read_in read;
        std::memcpy(&read, body, sizeof read);
        if (!is_file)
            return answer(in.unique, EBADF);
        const auto& [name, bytes] = files_[file_index];
        const auto from = std::min<std::uint64_t>(read.offset, bytes.size());
        const auto to = std::min<std::uint64_t>(from + read.size, bytes.size());
        if (bad_block_ && bad_block_->name == name && static_cast<std::uint64_t>(bad_block_->offset) >= from &&
            static_cast<std::uint64_t>(bad_block_->offset) < to)
            return answer(in.unique, EIO);
        return answer(in.unique, 0, bytes.data() + from, to - from);
    }
    case FUSE_RELEASE:
        return answer(in.unique, 0);
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
        return; // these take no answer
    default:
        return answer(in.unique, ENOSYS); // the kernel does without: flush, extended attributes, ...
    }
}

} // namespace vorlith::testing
