/*
 * Tells links from plain files and deletes a name without following a link. is_link first asks the
 * open handle for the reparse attribute, then compares the name asked for with the name the handle
 * reached. delete_file_itself opens the name, uses that test and marks the file for deletion
 * through the same handle, so that the check and the delete concern the same file.
 */
#include "core/files/win32_links.h"

#include "core/files/win32_text.h"

#include <vector>

namespace vorlith {

namespace {

// The last part of a name, after its last backslash, slash or colon.
std::wstring last_part(const std::wstring& name) {
    // "C:\set\a.001" gives "a.001"; a name without a separator is returned whole.
    const std::size_t cut = name.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? name : name.substr(cut + 1);
}

// The name of the file that `handle` reached, or nothing when the system cannot tell it.
std::wstring reached_name(HANDLE handle) {
    std::vector<wchar_t> text(MAX_PATH);
    DWORD length = ::GetFinalPathNameByHandleW(handle, text.data(), static_cast<DWORD>(text.size()), 0);
    // On success the length leaves out the closing null and is below the buffer's size. Otherwise
    // it is the size needed, and a second call follows with a larger buffer.
    if (length >= text.size()) {
        text.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle, text.data(), static_cast<DWORD>(text.size()), 0);
    }
    return length == 0 || length >= text.size() ? std::wstring() : std::wstring(text.data(), length);
}

} // namespace

bool is_link(HANDLE handle, const std::wstring& name) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    std::vector<wchar_t> full(MAX_PATH);
    DWORD length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length + 1);
        length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    const std::wstring reached = reached_name(handle);
    // Without both names there is nothing to compare, and the file counts as no link.
    if (reached.empty() || length == 0 || length >= full.size())
        return false;
    // If "b.001" leads to "store\x.001", the parts "b.001" and "x.001" differ: a link.
    const std::wstring own = last_part(std::wstring(full.data(), length));
    const std::wstring other = last_part(reached);
    return ::CompareStringOrdinal(own.c_str(), static_cast<int>(own.size()), other.c_str(),
                                  static_cast<int>(other.size()), TRUE) != CSTR_EQUAL;
}

DWORD delete_file_itself(const std::wstring& name) {
    // DELETE access is what the disposition call needs; FILE_READ_ATTRIBUTES serves the tag query.
    const HANDLE handle = ::CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    DWORD error = ERROR_SUCCESS;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool reparse_point = ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
                               (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // A reparse point opened as above is the link itself, and its delete removes the link alone.
    FILE_DISPOSITION_INFO disposition{TRUE};
    // The reparse point is ruled out first because is_link is true for it as well, yet it can be
    // deleted.
    if (!reparse_point && is_link(handle, name))
        error = kLinkNotFollowed;
    else if (!::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
        error = ::GetLastError();
    ::CloseHandle(handle);
    // The error was saved before CloseHandle, which could change the thread's last error.
    return error;
}

std::string link_error_text(DWORD error) {
    if (error == kLinkNotFollowed)
        return "a link has that name, and removing it here would remove what it points to";
    return system_message(error);
}

} // namespace vorlith
