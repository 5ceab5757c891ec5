/*
 * Serves a small in-memory file system through the kernel's /dev/fuse device, with faults that a
 * test can switch on. The constructor mounts it and starts a thread in which serve() reads one
 * request at a time, answer_request() picks the reply and answer() writes it back. Meanwhile the
 * test's thread changes files and faults through put() and the break calls, under the same mutex.
 * The destructor unmounts, wakes the thread through the eventfd and joins it before it closes the
 * descriptors.
 */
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

// The root is node 1, so files_[0] is node 2. Entries are marked gone but not erased, so a node
// number that the kernel still holds keeps meaning the same file.
constexpr std::uint64_t kFirstFileNode = FUSE_ROOT_ID + 1;

fuse_attr attributes(std::uint64_t node, std::uint32_t mode, std::uint64_t size) {
    fuse_attr attr{};
    attr.ino = node;
    attr.mode = mode;
    attr.size = size;
    // Blocks are units of 512 bytes, rounded up: 513 bytes give (513 + 511) / 512 = 2.
    attr.blocks = (size + 511) / 512;
    attr.nlink = 1;
    attr.uid = ::getuid();
    attr.gid = ::getgid();
    attr.blksize = 4096;
    return attr;
}

} // namespace

FailingDisk::FailingDisk(const std::filesystem::path& base) : dir_(base) {
    device_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device_ < 0)
        return;
    // The kernel reads rootmode as octal: 40000 is the mode bit of a folder.
    const std::string options = "fd=" + std::to_string(device_) +
                                ",rootmode=40000,user_id=" + std::to_string(::getuid()) +
                                ",group_id=" + std::to_string(::getgid());
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    // No thread starts on this path, so mounted() stays false and the destructor returns at once:
    // the descriptors have to be closed here.
    if (stop_ < 0 || ::mount("vorlith-test", dir_.path().c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        ::close(device_);
        ::close(stop_);
        return;
    }
    // Started in the body, not in the initializer list: mutex_ and files_ are declared after
    // server_ and must exist before serve() uses them.
    server_ = std::thread([this] { serve(); });
}

FailingDisk::~FailingDisk() {
    if (!mounted())
        return;
    ::umount2(dir_.path().c_str(), MNT_DETACH);
    // An eventfd takes an 8-byte integer; a nonzero one makes it readable, which ends the poll in
    // serve().
    const std::uint64_t stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(stop_, &stop, sizeof stop);
    // Joined before the descriptors are closed, since the thread polls and reads them until it
    // returns.
    server_.join();
    // Closing the device ends the connection, also when a file on this disk is still open: its
    // further reads fail instead of waiting for a server that is gone.
    ::close(device_);
    ::close(stop_);
}

void FailingDisk::put(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    // The entry keeps writable at false, so it shows mode 0444 and a write to it gets EBADF.
    files_.push_back({name, std::move(bytes)});
}

void FailingDisk::break_at(const std::string& name, std::int64_t offset) {
    std::lock_guard lock(mutex_);
    bad_block_ = BadBlock{name, offset};
}

void FailingDisk::break_close(const std::string& name, int spared) {
    std::lock_guard lock(mutex_);
    bad_close_ = BadClose{name, spared};
}

void FailingDisk::break_sync(const std::string& name) {
    std::lock_guard lock(mutex_);
    bad_sync_ = name;
}

void FailingDisk::repair() {
    std::lock_guard lock(mutex_);
    bad_block_.reset();
    bad_close_.reset();
    bad_sync_.reset();
}

std::uint64_t FailingDisk::find(const std::string& name) const {
    // Needs mutex_ held by the caller. Gone entries are passed over, so a removed name can be
    // created again under a new node number.
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (!files_[i].gone && files_[i].name == name)
            return kFirstFileNode + i;
    return 0;
}

void FailingDisk::serve() {
    // The kernel wants room for its largest request; reads come with no data, so this is plenty.
    std::vector<char> request(1 << 17);
    for (;;) {
        pollfd ready[] = {{device_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0 && errno == EINTR)
            continue;
        // The stop event is looked at first, so requests still waiting do not delay the end.
        if (ready[1].revents != 0 || (ready[0].revents & POLLIN) == 0)
            return; // stopped, or the connection has ended
        // The device hands over one whole request per read, so nothing has to be kept between
        // rounds.
        const ssize_t size = ::read(device_, request.data(), request.size());
        if (size < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) // ENOENT: request withdrawn
            continue;
        // The cast keeps the comparison signed: the -1 of a failed read counts as too short and
        // ends the loop, where as an unsigned value it would pass.
        if (size < static_cast<ssize_t>(sizeof(fuse_in_header)))
            return;
        answer_request(request.data(), static_cast<std::size_t>(size));
    }
}

// Header and data go into one buffer because the device takes a reply as a single write, whose
// length must equal header.len. Callers pass a positive errno; the protocol wants it negative.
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

void FailingDisk::answer_entry(std::uint64_t unique, std::uint64_t node, const void* open) {
    const Node& file = files_[node - kFirstFileNode];
    // The zeroed validity times keep the kernel from relying on cached names and attributes, so it
    // asks again after a change.
    fuse_entry_out entry{};
    entry.nodeid = node;
    entry.attr = attributes(node, S_IFREG | (file.writable ? 0644 : 0444), file.bytes.size());
    if (!open)
        return answer(unique, 0, &entry, sizeof entry);
    // A create answers with the new entry and its open file together.
    char both[sizeof entry + sizeof(fuse_open_out)];
    std::memcpy(both, &entry, sizeof entry);
    std::memcpy(both + sizeof entry, open, sizeof(fuse_open_out));
    return answer(unique, 0, both, sizeof both);
}

void FailingDisk::answer_write(std::uint64_t unique, std::uint64_t node, const char* body) {
    fuse_write_in write;
    std::memcpy(&write, body, sizeof write);
    std::string& bytes = files_[node - kFirstFileNode].bytes;
    // Growing first keeps replace() within the string and fills a gap with zeros: 4 bytes written
    // at offset 20 of a 10-byte file give 24 bytes, of which 10 to 19 are zero.
    if (bytes.size() < write.offset + write.size)
        bytes.resize(write.offset + write.size);
    bytes.replace(write.offset, write.size, body + sizeof write, write.size);
    fuse_write_out out{};
    out.size = write.size;
    return answer(unique, 0, &out, sizeof out);
}

void FailingDisk::answer_rename(std::uint64_t unique, const char* body) {
    // Two zero-terminated names follow the fixed part, the old one and then the new one.
    const char* from = body + sizeof(fuse_rename_in);
    const std::string to = from + std::strlen(from) + 1;
    const std::uint64_t node = find(from);
    if (node == 0)
        return answer(unique, ENOENT);
    // The file that held the new name is marked gone first; with two live entries of one name,
    // find() would return whichever comes first.
    if (const std::uint64_t replaced = find(to))
        files_[replaced - kFirstFileNode].gone = true;
    files_[node - kFirstFileNode].name = to;
    return answer(unique, 0);
}

void FailingDisk::answer_flush(std::uint64_t unique, std::uint64_t node) {
    // With spared at 1, the first flush succeeds and lowers it to 0; the next one gets EIO, and so
    // do later ones, as the count stays at 0.
    if (bad_close_ && bad_close_->name == files_[node - kFirstFileNode].name) {
        if (bad_close_->spared == 0)
            return answer(unique, EIO);
        --bad_close_->spared;
    }
    return answer(unique, 0);
}

void FailingDisk::answer_request(const char* request, std::size_t size) {
    fuse_in_header in;
    std::memcpy(&in, request, sizeof in);
    const char* body = request + sizeof in;
    // Held for the whole request, so a change by the test's thread falls between two requests. The
    // helpers called below must not lock again: the mutex is not recursive.
    std::lock_guard lock(mutex_);
    // For the root this wraps around to a huge index, so is_file tests the node number first. A
    // gone file still passes, which lets an open descriptor go on after an unlink.
    const std::size_t file_index = in.nodeid - kFirstFileNode;
    const bool is_file = in.nodeid >= kFirstFileNode && file_index < files_.size();
    fuse_open_out open{};
    open.open_flags = FOPEN_DIRECT_IO; // no page cache: every read and write comes here

    switch (in.opcode) {
    case FUSE_INIT: {
        fuse_init_in init_in;
        // An older kernel may send a shorter struct, so no more is copied than has arrived.
        std::memcpy(&init_in, body, std::min(sizeof init_in, size - sizeof in));
        fuse_init_out init{};
        init.major = FUSE_KERNEL_VERSION;
        // Both sides then speak the older of the two minor versions.
        init.minor = std::min<std::uint32_t>(init_in.minor, FUSE_KERNEL_MINOR_VERSION);
        init.max_readahead = init_in.max_readahead;
        // The kernel cuts longer writes into requests of at most this size, which fit the buffer
        // in serve().
        init.max_write = 4096;
        init.time_gran = 1;
        return answer(in.unique, 0, &init, sizeof init);
    }
    case FUSE_LOOKUP: {
        const std::uint64_t node = in.nodeid == FUSE_ROOT_ID ? find(body) : 0;
        if (node == 0)
            return answer(in.unique, ENOENT);
        return answer_entry(in.unique, node);
    }
    case FUSE_GETATTR:
    case FUSE_SETATTR: {
        // Only a change of size is carried out; other changes are answered as done without effect.
        if (in.opcode == FUSE_SETATTR && is_file) {
            fuse_setattr_in change;
            std::memcpy(&change, body, sizeof change);
            if (change.valid & FATTR_SIZE)
                files_[file_index].bytes.resize(change.size);
        }
        fuse_attr_out out{};
        if (in.nodeid == FUSE_ROOT_ID)
            out.attr = attributes(in.nodeid, S_IFDIR | 0755, 0);
        else if (is_file)
            out.attr = attributes(in.nodeid, S_IFREG | (files_[file_index].writable ? 0644 : 0444),
                                  files_[file_index].bytes.size());
        else
            return answer(in.unique, ENOENT);
        return answer(in.unique, 0, &out, sizeof out);
    }
    case FUSE_OPEN:
        if (!is_file)
            return answer(in.unique, ENOENT);
        return answer(in.unique, 0, &open, sizeof open);
    case FUSE_CREATE: {
        const char* name = body + sizeof(fuse_create_in);
        if (in.nodeid != FUSE_ROOT_ID || find(name) != 0)
            return answer(in.unique, EEXIST);
        files_.push_back({name, {}, true});
        return answer_entry(in.unique, kFirstFileNode + files_.size() - 1, &open);
    }
    case FUSE_READ: {
        fuse_read_in read;
        std::memcpy(&read, body, sizeof read);
        if (!is_file)
            return answer(in.unique, EBADF);
        const Node& file = files_[file_index];
        // Both ends are clamped to the file: 4096 bytes asked at offset 8 of a 10-byte file give
        // from 8 and to 10, so 2 bytes. At or past the end the reply is empty, which means end of
        // file.
        const auto from = std::min<std::uint64_t>(read.offset, file.bytes.size());
        const auto to = std::min<std::uint64_t>(from + read.size, file.bytes.size());
        // The fault strikes when from <= offset < to: a bad byte 5000 fails a read of 4096 to 8191
        // but not one of 0 to 4095.
        if (bad_block_ && bad_block_->name == file.name && static_cast<std::uint64_t>(bad_block_->offset) >= from &&
            static_cast<std::uint64_t>(bad_block_->offset) < to)
            return answer(in.unique, EIO);
        return answer(in.unique, 0, file.bytes.data() + from, to - from);
    }
    case FUSE_WRITE:
        if (!is_file || !files_[file_index].writable)
            return answer(in.unique, EBADF);
        return answer_write(in.unique, in.nodeid, body);
    case FUSE_UNLINK: {
        const std::uint64_t node = in.nodeid == FUSE_ROOT_ID ? find(body) : 0;
        if (node == 0)
            return answer(in.unique, ENOENT);
        files_[node - kFirstFileNode].gone = true;
        return answer(in.unique, 0);
    }
    case FUSE_RENAME:
        return answer_rename(in.unique, body);
    case FUSE_FLUSH:
        if (!is_file)
            return answer(in.unique, EBADF);
        return answer_flush(in.unique, in.nodeid);
    case FUSE_FSYNC:
        // An empty bad_sync_ equals no string, so without a fault this answers 0.
        return answer(in.unique, is_file && bad_sync_ == files_[file_index].name ? EIO : 0);
    // The kernel does not pass a release's result to close(), which is why the close fault sits in
    // the flush.
    case FUSE_RELEASE:
        return answer(in.unique, 0);
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
        return; // these take no answer
    default:
        return answer(in.unique, ENOSYS); // the kernel does without: extended attributes, ...
    }
}

} // namespace vorlith::testing
