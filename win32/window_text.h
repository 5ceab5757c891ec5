#pragma once

#include <string>

#include <windows.h>

namespace vorlith::win32 {

// shown_text: `utf8` as the system shows it (UTF-16); a byte that is not UTF-8 becomes U+FFFD.
std::wstring shown_text(const std::string& utf8);

// window_text: the whole text of `window` (a caption or a control's text).
std::wstring window_text(HWND window);

// set_window_text: replaces the whole text of `window`. Raises std::runtime_error when the system
// refuses it.
void set_window_text(HWND window, const std::wstring& text);

// field_text, set_field_text: the same for an edit field, as UTF-8 texts.
std::string field_text(HWND field);
void set_field_text(HWND field, const std::string& text);

} // namespace vorlith::win32
