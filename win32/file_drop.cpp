/*
 * Turns a drop handle into a list of items by asking the shell for the count and then for each
 * path, while a guard object frees the handle on every way out, so callers must not use it
 * afterwards.
 */
#include "win32/file_drop.h"

#include "core/files/win32_text.h"

#include <shellapi.h>

#include <string>

namespace vorlith::win32 {

namespace {

// Releases a drop's memory when it goes out of scope: the dropping side hands it over to us.
class DropRelease {
public:
    explicit DropRelease(HDROP drop) : drop_(drop) {}
    ~DropRelease() { ::DragFinish(drop_); }
    DropRelease(const DropRelease&) = delete;
    DropRelease& operator=(const DropRelease&) = delete;

private:
    HDROP drop_;
};

std::wstring dropped_path(HDROP drop, UINT index) {
    // The length leaves out the terminating null, so the buffer has one character more and the
    // resize drops it again: "C:\a" gives 4, a buffer of 5 and a string of 4.
    const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    path.resize(::DragQueryFileW(drop, index, path.data(), length + 1));
    return path;
}

bool is_folder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so it is ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::vector<DroppedItem> dropped_items(HDROP drop) {
    const DropRelease release(drop);
    std::vector<DroppedItem> items;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        const std::wstring path = dropped_path(drop, index);
        items.push_back({to_utf8(path), is_folder(path)});
    }
    return items;
}

} // namespace vorlith::win32
