#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlith {

// A file read or written at given positions, as recovery data needs: the slices of many files are
// visited a band at a time, and a recovery volume's header is written after its data. Names are
// UTF-8 texts. Every failure raises RecoveryError naming the file and the system's reason.
// Destroying it closes it; close() is for files whose close must be checked.
class RandomAccessFile {
public:
    // open_read: an existing file, read-only.
    static RandomAccessFile open_read(const std::string& name);
    // create_new: the new file `name`, for writing; nothing when a file or a link (dangling or
    // not) already holds the name, which is then left as it is.
    static std::optional<RandomAccessFile> create_new(const std::string& name);
    // create_temporary: a new file for writing that is to take the name `final_name` later, under
    // the first of the names temporary_name(final_name, suffix, attempt) that nothing holds; that
    // name in `name`. Never written through a link.
    static RandomAccessFile create_temporary(const std::string& final_name, const std::string& suffix,
                                             std::string& name);

    RandomAccessFile(RandomAccessFile&& other) noexcept;
    RandomAccessFile& operator=(RandomAccessFile&& other) noexcept;
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;
    ~RandomAccessFile();

    // read_at: up to `size` bytes from `offset`; fewer only where the file ends.
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size);
    // write_at: all `size` bytes at `offset`.
    void write_at(std::uint64_t offset, const char* data, std::size_t size);
    std::uint64_t size();
    void close();
    const std::string& name() const { return name_; }

private:
    RandomAccessFile(std::intptr_t handle, std::string name) : handle_(handle), name_(std::move(name)) {}
    std::intptr_t handle_;
    std::string name_;
};

// remove_file, rename_file: remove a file (a missing one is no failure); give a file another name,
// replacing a file of that name. A link is removed or replaced itself, never what it points to (a
// link whose target the system would remove in its place is not removed: RecoveryError). RecoveryError.
void remove_file(const std::string& name);
void rename_file(const std::string& from, const std::string& to);
// file_exists: true when the name reaches a file.
bool file_exists(const std::string& name);

} // namespace vorlith
