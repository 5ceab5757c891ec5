/*
 * Asks for a file with the system's file-open dialog. The settings become wide strings held in
 * choose_file while the dialog runs, since OPENFILENAMEW only points to them.
 */
#include "win32/open_dialog.h"

#include "core/files/win32_text.h"
#include "win32/window_text.h"

#include <commdlg.h>

#include <stdexcept>
#include <vector>

namespace vorlith::win32 {

namespace {

// Room for the longest path the system knows.
constexpr std::size_t kPathRoom = 32768;

// The dialog's list of file types: description and pattern pairs, each ending in a NUL, and a NUL
// after the last.
std::wstring type_list(const std::vector<FileType>& types) {
    // A type "Text" with the pattern "*.txt" gives Text, NUL, *.txt, NUL and the closing NUL.
    std::wstring list;
    for (const FileType& type : types) {
        list += shown_text(type.description) + L'\0';
        list += shown_text(type.pattern) + L'\0';
    }
    return list + L'\0';
}

} // namespace

std::optional<std::string> choose_file(HWND owner, const OpenDialogSettings& settings) {
    const std::wstring types = type_list(settings.file_types);
    const std::wstring extension = shown_text(settings.default_extension);
    std::vector<wchar_t> name(kPathRoom, L'\0');
    const std::wstring start = shown_text(settings.file_name);
    // copy writes no terminator; stopping one short of the buffer's size leaves at least the last
    // of its zeros as the end. The dialog writes the chosen path into the same buffer.
    start.copy(name.data(), std::min(start.size(), kPathRoom - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = types.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (settings.file_must_exist)
        dialog.Flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (::GetOpenFileNameW(&dialog))
        return to_utf8(name.data());
    // GetOpenFileNameW gives zero both for a cancel and for a failure; only a failure leaves an
    // error code here.
    if (const DWORD error = ::CommDlgExtendedError())
        throw std::runtime_error("The file-open dialog cannot be shown (error " + std::to_string(error) + ")");
    return std::nullopt;
}

} // namespace vorlith::win32
