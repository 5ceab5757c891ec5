#pragma once

#include <windows.h>

namespace vorlith::win32 {

// Stored sizes and positions are pixels at 96 dots per inch.
inline constexpr unsigned kLayoutDpi = 96;

// scaled: `pixels` at 96 dots per inch, at `dpi`.
inline int scaled(int pixels, unsigned dpi) {
    return ::MulDiv(pixels, static_cast<int>(dpi), kLayoutDpi);
}

// window_dpi: the dots per inch of `window`: of the monitor it is on, where the system scales
// each monitor on its own (Windows 10 and later), otherwise of the system.
unsigned window_dpi(HWND window);

// outer_size_for_client: the outer size of a window of `style` and `ex_style` (with a menu bar when
// `menu`) whose client area is `client`, at `dpi`.
SIZE outer_size_for_client(SIZE client, DWORD style, DWORD ex_style, bool menu, unsigned dpi);

// message_font: the system's font for message boxes, at `dpi`.
LOGFONTW message_font(unsigned dpi);

} // namespace vorlith::win32
