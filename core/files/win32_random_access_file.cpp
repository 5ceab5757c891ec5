/*
 * Reads and writes a file at explicit 64-bit positions through a Win32 handle, and removes,
 * renames and probes files by UTF-8 name. Names become UTF-16 before a system call, and a system
 * error becomes a RecoveryError that names the file. An object comes from open_read or create_new,
 * and its handle is from then on either open or kClosed. Moving, closing and destroying all keep
 * to that, so one handle is closed once.
 */
#include "core/files/random_access_file.h"

#include "core/files/win32_links.h"
#include "core/files/win32_text.h"
#include "core/recovery/recovery_error.h"

#include <windows.h>

#include <algorithm>

namespace vorlith {

namespace {

// The code is a parameter, so a caller can pass one that GetLastError did not give, such as
// ERROR_DISK_FULL for a write of no bytes.
[[noreturn]] void fail(const std::string& what, const std::string& name, unsigned long error) {
    throw RecoveryError("Cannot " + what + " " + name + ": " + system_message(error));
}

// `what` is the verb for the error text, so a name that cannot be converted reads like a failure
// of the operation itself.
std::wstring wide_name(const std::string& name, const char* what) {
    const auto wide = to_utf16(name);
    if (!wide || wide->empty())
        fail(what, name, ERROR_INVALID_NAME);
    return *wide;
}

// A closed handle is INVALID_HANDLE_VALUE, not zero, so tests for an open file compare with this
// value.
const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

RandomAccessFile RandomAccessFile::open_read(const std::string& name) {
    // Others may read the file at the same time, but cannot open it for writing while this handle
    // is open.
    const HANDLE handle = ::CreateFileW(wide_name(name, "open").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail("open", name, ::GetLastError());
    return RandomAccessFile(reinterpret_cast<std::intptr_t>(handle), name);
}

std::optional<RandomAccessFile> RandomAccessFile::create_new(const std::string& name) {
    // CREATE_NEW: a name held by anything, a link included, fails and is left as it is.
    const HANDLE handle = ::CreateFileW(wide_name(name, "create").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A taken name is an ordinary answer that the caller can act on; other errors are thrown.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return std::nullopt;
        fail("create", name, error);
    }
    return RandomAccessFile(reinterpret_cast<std::intptr_t>(handle), name);
}

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : handle_(other.handle_), name_(std::move(other.name_)) {
    // Without this, both destructors would close the same handle.
    other.handle_ = kClosed;
}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
    if (this != &other) {
        // The target's own file is closed first, or its handle would leak. Only close() reports a
        // failed close; here and in the destructor it passes silently.
        if (handle_ != kClosed)
            ::CloseHandle(handle_of(handle_));
        handle_ = other.handle_;
        name_ = std::move(other.name_);
        other.handle_ = kClosed;
    }
    return *this;
}

RandomAccessFile::~RandomAccessFile() {
    if (handle_ != kClosed)
        ::CloseHandle(handle_of(handle_));
}

// ReadFile and WriteFile take 32-bit lengths and the position in an OVERLAPPED.
namespace {
// Splits the position into two 32-bit halves: 5 GiB, 0x140000000, gives OffsetHigh 1 and Offset
// 0x40000000.
OVERLAPPED at_position(std::uint64_t position) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    return at;
}
} // namespace

// Returns the number of bytes read, which is below `size` only when the file ends first. Other
// failures throw.
std::size_t RandomAccessFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at = at_position(offset + done);
        // At most 1 GiB a call, so the length fits a DWORD: 2.5 GiB takes at least three calls. An
        // uncapped 4 GiB would be cut to 0 and look like the end of the file.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(handle_of(handle_), buffer + done, want, &got, &at)) {
            const DWORD error = ::GetLastError();
            // A read that starts at the end of the file fails with this code when a position is
            // given, so it ends the loop like a read of no bytes.
            if (error == ERROR_HANDLE_EOF)
                break;
            fail("read", name_, error);
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void RandomAccessFile::write_at(std::uint64_t offset, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at = at_position(offset + done);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle_of(handle_), data + done, want, &written, &at))
            fail("write", name_, ::GetLastError());
        // A success that wrote nothing would repeat for ever, so it is reported as a full disk.
        if (written == 0)
            fail("write", name_, ERROR_DISK_FULL);
        done += written;
    }
}

std::uint64_t RandomAccessFile::size() {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle_of(handle_), &size))
        fail("read", name_, ::GetLastError());
    return static_cast<std::uint64_t>(size.QuadPart);
}

void RandomAccessFile::close() {
    const HANDLE handle = handle_of(handle_);
    // Marked closed before the call, so that after a throw the destructor does not close the
    // handle again. A second close() does nothing.
    handle_ = kClosed;
    if (handle != INVALID_HANDLE_VALUE && !::CloseHandle(handle))
        fail("write", name_, ::GetLastError());
}

void remove_file(const std::string& name) {
    const DWORD error = delete_file_itself(wide_name(name, "remove"));
    // A file that is already gone counts as removed.
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        throw RecoveryError("Cannot remove " + name + ": " + link_error_text(error));
}

void rename_file(const std::string& from, const std::string& to) {
    // An existing `to` is replaced. Copying is not allowed by the flags, so a move to another
    // volume fails.
    if (!::MoveFileExW(wide_name(from, "rename").c_str(), wide_name(to, "rename").c_str(), MOVEFILE_REPLACE_EXISTING))
        fail("rename", from, ::GetLastError());
}

bool file_exists(const std::string& name) {
    const auto wide = to_utf16(name);
    // A name that cannot be converted is answered with false, not with an exception as in the
    // functions above.
    if (!wide || wide->empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    // False for a folder too, and whenever the attributes cannot be read, whatever the reason.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace vorlith
