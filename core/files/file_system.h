#pragma once

#include "core/failures.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// An open file of a run, read or written strictly in sequence. Destroying it closes it, so every
// way out of a procedure closes what it opened; close() is for files whose close must be checked.
class File {
public:
    virtual ~File() = default;

    // read: up to `size` bytes from the current position into `buffer`; 0 only at the end of the
    // file. EFilerError when the system fails the read.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // write: stores at least one of the `size` (> 0) bytes of `data` at the current position and
    // returns how many; a caller continues a short write. EFilerError when nothing can be stored.
    virtual std::size_t write(const char* data, std::size_t size) = 0;
    // size: the file's length in bytes.
    virtual std::int64_t size() = 0;
    // cut_to: keeps the first `size` bytes of a file being written, and writes on from there.
    // EFilerError when the system fails it; a stream (a pipe, the standard output) cannot be cut.
    virtual void cut_to(std::int64_t /*size*/) { throw EFilerError("A stream cannot be cut short"); }
    // close: flushes what the system still holds (to the device itself for files created with
    // flush_to_device) and closes. EFilerError when the system reports a failure, for example a
    // deferred write error. The file is closed afterwards either way.
    virtual void close() = 0;
};

// Same file, whatever name reaches it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// What a name reaches on disk.
struct FileInfo {
    FileIdentity identity;
    std::int64_t size = 0;
    bool is_folder = false;
    bool is_regular = false; // a plain file: not a folder, a device, a pipe or a socket
};

// The file services the procedures use. Every open and create holds its file without sharing:
// while it is open, another open or create of the same file fails.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // inspect: what the name reaches, or nothing when it reaches nothing.
    virtual std::optional<FileInfo> inspect(const std::string& name) = 0;
    // inspect_kind_and_size: as inspect, but the identity may be left out (zero) where only an open of
    // the file gives it (on Windows an open costs more than a look at the name's attributes, under Wine
    // several times more), for callers that compare none.
    virtual std::optional<FileInfo> inspect_kind_and_size(const std::string& name) { return inspect(name); }
    // exists: true when a file of that name exists and is not a folder.
    bool exists(const std::string& name) {
        const auto info = inspect_kind_and_size(name);
        return info && !info->is_folder;
    }
    // open_read: opens an existing file read-only without sharing. EFOpenError.
    virtual std::unique_ptr<File> open_read(const std::string& name) = 0;
    // create: opens the file for writing only, without sharing, emptying an existing one after it
    // is held; a missing one is made with ordinary permissions. A read-only file (no write
    // permission for anyone; on Windows, the read-only attribute) is not created over.
    // EFCreateError. Nothing reads what it writes: a pipe or FIFO opened this way fails the next
    // write once its reader has gone, instead of filling up and waiting for ever.
    virtual std::unique_ptr<File> create(const std::string& name, bool flush_to_device) = 0;
    // create_part: create, for a file of a set, whose name someone else may have chosen for a link:
    // a symbolic link (on Windows a reparse point) at `name` is never written through, nor a name
    // that is no regular file (a FIFO, a device); the create fails instead. EFCreateError.
    virtual std::unique_ptr<File> create_part(const std::string& name, bool flush_to_device) = 0;
    // create_new: makes the file `name`, which must not exist: nothing when a file, a folder or a
    // link (dangling or not) already holds that name, which is then left as it is. For files written
    // under a temporary name and then given their own. EFCreateError for any other failure.
    virtual std::unique_ptr<File> create_new(const std::string& name, bool flush_to_device) = 0;
    // replace: gives the file `from` the name `to`, in the same folder, replacing a file of that name
    // unless someone holds it open or it is read-only (the rules of create). A link at `to` is
    // replaced itself; what it points to is neither looked at nor changed. EFCreateError.
    virtual void replace(const std::string& from, const std::string& to) = 0;
    // remove: deletes the file; a link is removed itself, never what it points to (a link whose
    // target the system would remove in its place is not removed). EFilerError.
    virtual void remove(const std::string& name) = 0;
    // is_stream: true when `name` stands for a stream, not a file (the standard output of the
    // command line): what was written there has gone on and cannot be removed.
    virtual bool is_stream(const std::string& /*name*/) { return false; }
    // names_in_folder: the names of the entries of `folder` ("" is the current folder), without the
    // folder. Empty when the folder cannot be read.
    virtual std::vector<std::string> names_in_folder(const std::string& folder) = 0;
};

// The platform's own file system. Writes to a pipe whose reader has gone fail (EFilerError)
// instead of ending the process.
FileSystem& native_file_system();

// open_standard_output: the process's standard output as a file to write to, named "standard
// output" in failure messages; closing it leaves the standard output itself open. EFCreateError
// when the process has none.
std::unique_ptr<File> open_standard_output();
// inspect_standard_output: what the standard output reaches, where the system can tell (always for
// a file on disk); nothing otherwise.
std::optional<FileInfo> inspect_standard_output();

} // namespace vorlith
