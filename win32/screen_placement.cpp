/*
 * Centres windows and measures width on one monitor: that of the calling thread's active window,
 * or else the primary one.
 */
#include "win32/screen_placement.h"

#include <algorithm>

namespace vorlith::win32 {

namespace {

RECT program_screen() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(::GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY), &monitor))
        return monitor.rcMonitor;
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

} // namespace

void centre_on_screen(HWND window) {
    RECT outer{};
    if (!::GetWindowRect(window, &outer))
        return;
    const RECT screen = program_screen();
    // On a screen 1920 wide, an outer width of 801 gives 1119 / 2 = 559. The offset counts from
    // the monitor's own left edge, which needn't be 0.
    const int left = std::max(0L, (screen.right - screen.left - (outer.right - outer.left)) / 2);
    const int top = std::max(0L, (screen.bottom - screen.top - (outer.bottom - outer.top)) / 2);
    ::SetWindowPos(window, nullptr, screen.left + left, screen.top + top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int screen_width() {
    const RECT screen = program_screen();
    return screen.right - screen.left;
}

} // namespace vorlith::win32
