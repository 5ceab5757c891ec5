/*
 * Works out window sizes and fonts for a given dots per inch. Each public function tries the
 * per-DPI call of newer Windows, looked up once and kept in a static, and falls back on the older
 * system-wide call when that is absent or fails.
 */
#include "win32/dpi.h"

namespace vorlith::win32 {

namespace {

// Functions of Windows 10 and later, looked up at run time so that the program still starts on
// older systems, which then scale every window by the system's dots per inch.
template <class Function> Function user32_function(const char* name) {
    // Needs no matching FreeLibrary, as GetModuleHandleW takes no reference. The result is null
    // when the system lacks the function, so callers test it before use.
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name))) : nullptr;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

unsigned system_dpi() {
    const HDC screen = ::GetDC(nullptr);
    if (!screen)
        return kLayoutDpi;
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : kLayoutDpi;
}

} // namespace

unsigned window_dpi(HWND window) {
    static const auto get_dpi_for_window = user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
    // A null window, or a result of 0 for an invalid one, leads to the system's value.
    if (get_dpi_for_window && window)
        if (const UINT dpi = get_dpi_for_window(window))
            return dpi;
    return system_dpi();
}

SIZE outer_size_for_client(SIZE client, DWORD style, DWORD ex_style, bool menu, unsigned dpi) {
    static const auto adjust_for_dpi = user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, client.cx, client.cy};
    // The older call knows no `dpi` and uses the system's frame sizes.
    if (!(adjust_for_dpi && adjust_for_dpi(&rect, style, menu, ex_style, dpi)))
        ::AdjustWindowRectEx(&rect, style, menu, ex_style);
    // The frame grows the rectangle outwards, so left and top turn negative: a 300 by 200 client
    // that becomes -8, -31, 308, 208 gives 316 by 239.
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Only the height of the fallback metrics is rescaled: -12 on a 96 dpi system becomes -18 for a
// `dpi` of 144.
LOGFONTW message_font(unsigned dpi) {
    static const auto parameters_for_dpi =
        user32_function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (parameters_for_dpi && parameters_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return metrics.lfMessageFont;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        LOGFONTW fallback{};
        // A negative height asks for the character height without internal leading; at 144 dpi
        // this is -18.
        fallback.lfHeight = -scaled(12, dpi);
        fallback.lfCharSet = DEFAULT_CHARSET;
        ::lstrcpynW(fallback.lfFaceName, L"MS Shell Dlg", LF_FACESIZE);
        return fallback;
    }
    // The system's metrics are for the system's dots per inch.
    metrics.lfMessageFont.lfHeight = ::MulDiv(metrics.lfMessageFont.lfHeight, dpi, system_dpi());
    return metrics.lfMessageFont;
}

} // namespace vorlith::win32
