/*
 * Moves texts between UTF-8 strings and the UTF-16 texts of windows; the field functions combine
 * the conversion with the window calls.
 */
#include "win32/window_text.h"

#include "core/files/win32_text.h"

#include <climits>
#include <stdexcept>

namespace vorlith::win32 {

std::wstring shown_text(const std::string& utf8) {
    if (auto exact = to_utf16(utf8))
        return *std::move(exact);
    // The system call below takes its length as an int, so a longer text gives an empty result.
    if (utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    // The first call just measures. With an explicit length no closing zero is counted.
    std::wstring text(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
                      L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), static_cast<int>(text.size()));
    return text;
}

std::wstring window_text(HWND window) {
    // One extra place holds the closing zero: "abc" needs 4, and the resize cuts back to the 3
    // characters copied.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void set_window_text(HWND window, const std::wstring& text) {
    if (!::SetWindowTextW(window, text.c_str()))
        throw std::runtime_error(system_message(::GetLastError()));
}

std::string field_text(HWND field) {
    return to_utf8(window_text(field));
}

void set_field_text(HWND field, const std::string& text) {
    set_window_text(field, shown_text(text));
}

} // namespace vorlith::win32
