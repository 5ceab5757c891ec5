#include "core/files/file_system.h"

#include "core/failures.h"
#include "core/files/win32_links.h"
#include "core/files/win32_text.h"

#include <algorithm>
#include <cwctype>
#include <functional>

#include <windows.h>

namespace vorlith {

namespace {

// One ReadFile or WriteFile moves at most this many bytes; callers continue short transfers.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

std::string reason(const std::string& what, const std::string& name, DWORD error) {
    return what + " " + name + ": " + system_message(error);
}

template <class Failure> std::wstring wide_name(const std::string& name, const char* what) {
    auto wide = to_utf16(name);
    if (!wide || wide->empty())
        throw Failure(reason(what, name, ERROR_INVALID_NAME));
    return *wide;
}

class Win32File final : public File {
public:
    Win32File(HANDLE handle, std::string name, bool flush_to_device)
        : handle_(handle), name_(std::move(name)), flush_to_device_(flush_to_device) {}
    ~Win32File() override {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        DWORD got = 0;
        if (::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, nullptr))
            return got;
        const DWORD error = ::GetLastError();
        // The end of the file, or of a pipe whose writer has gone.
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE)
            return 0;
        throw EFilerError(reason("Cannot read", name_, error));
    }

    std::size_t write(const char* data, std::size_t size) override {
        DWORD put = 0;
        if (!::WriteFile(handle_, data, static_cast<DWORD>(std::min(size, kMaxTransfer)), &put, nullptr))
            throw EFilerError(reason("Cannot write", name_, ::GetLastError()));
        if (put == 0)
            throw EFilerError(reason("Cannot write", name_, ERROR_DISK_FULL));
        return put;
    }

    std::int64_t size() override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle_, &size))
            throw EFilerError(reason("Cannot read the size of", name_, ::GetLastError()));
        return size.QuadPart;
    }

    void cut_to(std::int64_t size) override {
        LARGE_INTEGER position{};
        position.QuadPart = size;
        if (!::SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle_))
            throw EFilerError(reason("Cannot write", name_, ::GetLastError()));
    }

    void close() override {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        DWORD flush_error = ERROR_SUCCESS;
        if (flush_to_device_ && !::FlushFileBuffers(handle))
            flush_error = ::GetLastError();
        // Devices that keep nothing back (NUL, a console) cannot be flushed.
        if (flush_error == ERROR_INVALID_FUNCTION || flush_error == ERROR_INVALID_HANDLE)
            flush_error = ERROR_SUCCESS;
        if (!::CloseHandle(handle))
            throw EFilerError(reason("Cannot close", name_, ::GetLastError()));
        if (flush_error != ERROR_SUCCESS)
            throw EFilerError(reason("Cannot flush", name_, flush_error));
    }

private:
    HANDLE handle_;
    std::string name_;
    bool flush_to_device_;
};

std::uint64_t join_halves(DWORD high, DWORD low) {
    return std::uint64_t{high} << 32 | low;
}

// The identity of a file that cannot be opened even to read its attributes (a paging file, say):
// its full name, letters folded, stands for it.
FileIdentity identity_by_name(const std::wstring& name) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length > full.size()) {
        full.resize(length);
        length = ::GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    }
    full.resize(length <= full.size() ? length : 0);
    std::transform(full.begin(), full.end(), full.begin(), [](wchar_t c) { return std::towlower(c); });
    return {~std::uint64_t{0}, std::hash<std::wstring>{}(full)};
}

class Win32FileSystem final : public FileSystem {
public:
    std::optional<FileInfo> inspect(const std::string& name) override {
        const auto wide = to_utf16(name);
        if (!wide || wide->empty())
            return std::nullopt;
        // One open without data access gives the size, the kind and the identity at once (each
        // look-up of a name costs, under Wine most of all, and a join inspects every part). No data
        // access, so no holder's sharing rule stands in the way; folders need backup semantics.
        const HANDLE handle = ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            BY_HANDLE_FILE_INFORMATION file{};
            const bool read = ::GetFileInformationByHandle(handle, &file);
            const bool on_disk = ::GetFileType(handle) == FILE_TYPE_DISK; // not a device or a pipe
            ::CloseHandle(handle);
            const bool folder = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (read)
                return FileInfo{{file.dwVolumeSerialNumber, join_halves(file.nFileIndexHigh, file.nFileIndexLow)},
                                static_cast<std::int64_t>(join_halves(file.nFileSizeHigh, file.nFileSizeLow)),
                                folder,
                                on_disk && !folder};
        } else if (const DWORD error = ::GetLastError();
                   error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return std::nullopt;
        }
        // A file that cannot be opened even so (a paging file, say): its attributes, and its name
        // for its identity.
        WIN32_FILE_ATTRIBUTE_DATA attributes{};
        if (!::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &attributes))
            return std::nullopt;
        const bool folder = (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return FileInfo{identity_by_name(*wide),
                        static_cast<std::int64_t>(join_halves(attributes.nFileSizeHigh, attributes.nFileSizeLow)),
                        folder, !folder};
    }

    std::optional<FileInfo> inspect_kind_and_size(const std::string& name) override {
        const auto wide = to_utf16(name);
        if (!wide || wide->empty())
            return std::nullopt;
        // The name's attributes, without an open. A link's own attributes are not its file's, and
        // other failures are left to inspect, so that both answer alike.
        WIN32_FILE_ATTRIBUTE_DATA attributes{};
        if (::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &attributes)) {
            if (attributes.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                return inspect(name);
            return FileInfo{{},
                            static_cast<std::int64_t>(join_halves(attributes.nFileSizeHigh, attributes.nFileSizeLow)),
                            (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
        }
        if (const DWORD error = ::GetLastError(); error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::nullopt;
        return inspect(name);
    }

    std::unique_ptr<File> open_read(const std::string& name) override {
        const std::wstring wide = wide_name<EFOpenError>(name, "Cannot open file");
        // Share mode 0: while this run holds the file, every other open of it fails, and this
        // open fails while anyone else holds it. A folder cannot be opened this way.
        const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            throw EFOpenError(reason("Cannot open file", name, ::GetLastError()));
        return std::make_unique<Win32File>(handle, name, false);
    }

    std::unique_ptr<File> create(const std::string& name, bool flush_to_device) override {
        const std::wstring wide = wide_name<EFCreateError>(name, "Cannot create file");
        // OPEN_ALWAYS, not CREATE_ALWAYS: the file is emptied only once this run holds it, so a
        // file held by someone else (the input of this very split, say) keeps its bytes.
        const HANDLE handle =
            ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            throw EFCreateError(reason("Cannot create file", name, ::GetLastError()));
        // A file made just now is empty and has the attributes asked for: one create is all it costs.
        const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
        auto file = std::make_unique<Win32File>(handle, name, flush_to_device);
        return existed ? empty_held(std::move(file), handle, name) : std::move(file);
    }

    std::unique_ptr<File> create_part(const std::string& name, bool flush_to_device) override {
        const std::wstring wide = wide_name<EFCreateError>(name, "Cannot create file");
        // As create, but a reparse point at the name is opened itself, not what it points to, and
        // refused below, as a link that the system follows anyway is, and anything but a file on disk.
        const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            throw EFCreateError(reason("Cannot create file", name, ::GetLastError()));
        // A file that the open has just made is neither (and a fresh set costs no more look-ups).
        const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
        auto file = std::make_unique<Win32File>(handle, name, flush_to_device);
        if (existed && is_link(handle, wide))
            throw EFCreateError("Cannot create file " + name +
                                ": a link has that name, and a part is never written through one");
        if (existed && ::GetFileType(handle) != FILE_TYPE_DISK)
            throw EFCreateError("Cannot create file " + name + ": something that is no file has that name");
        return existed ? empty_held(std::move(file), handle, name) : std::move(file);
    }

    std::unique_ptr<File> create_new(const std::string& name, bool flush_to_device) override {
        const std::wstring wide = wide_name<EFCreateError>(name, "Cannot create file");
        // CREATE_NEW: a name held by anything, a link included, fails and is left as it is.
        const HANDLE handle =
            ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                return nullptr;
            throw EFCreateError(reason("Cannot create file", name, error));
        }
        return std::make_unique<Win32File>(handle, name, flush_to_device);
    }

    void replace(const std::string& from, const std::string& to) override {
        const std::wstring wide_from = wide_name<EFCreateError>(from, "Cannot create file");
        const std::wstring wide_to = wide_name<EFCreateError>(to, "Cannot create file");
        // As for create: the read-only attribute decides, also for an administrator under Wine.
        const DWORD attributes = ::GetFileAttributesW(wide_to.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            throw EFCreateError(reason("Cannot create file", to, ERROR_ACCESS_DENIED));
        // A target that someone holds open without sharing is not replaced: the move fails.
        if (!::MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING))
            throw EFCreateError(reason("Cannot create file", to, ::GetLastError()));
    }

    void remove(const std::string& name) override {
        const std::wstring wide = wide_name<EFilerError>(name, "Cannot remove");
        if (const DWORD error = delete_file_itself(wide); error != ERROR_SUCCESS)
            throw EFilerError("Cannot remove " + name + ": " + link_error_text(error));
    }

    std::vector<std::string> names_in_folder(const std::string& folder) override {
        std::vector<std::string> names;
        std::string pattern = folder;
        if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':')
            pattern += '\\';
        const auto wide = to_utf16(pattern + "*");
        if (!wide)
            return names;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                                 FIND_FIRST_EX_LARGE_FETCH);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(to_utf8(name));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }

private:
    // empty_held: a file just opened for a create (held without sharing) emptied; EFCreateError
    // when it is read-only.
    static std::unique_ptr<File> empty_held(std::unique_ptr<Win32File> file, HANDLE handle, const std::string& name) {
        // Attributes and size by the handle alone (the volume's serial number, which
        // GetFileInformationByHandle also fetches, costs Wine a call to another process).
        FILE_BASIC_INFO info{};
        LARGE_INTEGER size{};
        if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info) ||
            !::GetFileSizeEx(handle, &size))
            throw EFCreateError(reason("Cannot create file", name, ::GetLastError()));
        // Windows refuses to write a read-only file, but an administrator under Wine may; the
        // attribute decides here as it does on Windows.
        if (info.FileAttributes & FILE_ATTRIBUTE_READONLY)
            throw EFCreateError(reason("Cannot create file", name, ERROR_ACCESS_DENIED));
        if (size.QuadPart != 0 && !::SetEndOfFile(handle))
            throw EFCreateError(reason("Cannot create file", name, ::GetLastError()));
        return file;
    }
};

} // namespace

FileSystem& native_file_system() {
    static Win32FileSystem file_system;
    return file_system;
}

std::unique_ptr<File> open_standard_output() {
    const HANDLE process = ::GetCurrentProcess();
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE own = INVALID_HANDLE_VALUE;
    if (output == nullptr || output == INVALID_HANDLE_VALUE ||
        !::DuplicateHandle(process, output, process, &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw EFCreateError(reason("Cannot create file", "standard output",
                                   output == nullptr ? ERROR_INVALID_HANDLE : ::GetLastError()));
    return std::make_unique<Win32File>(own, "standard output", false);
}

std::optional<FileInfo> inspect_standard_output() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION file{};
    if (!::GetFileInformationByHandle(output, &file))
        return std::nullopt;
    const bool folder = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return FileInfo{{file.dwVolumeSerialNumber, join_halves(file.nFileIndexHigh, file.nFileIndexLow)},
                    static_cast<std::int64_t>(join_halves(file.nFileSizeHigh, file.nFileSizeLow)),
                    folder,
                    ::GetFileType(output) == FILE_TYPE_DISK && !folder};
}

} // namespace vorlith
