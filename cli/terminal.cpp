#include "cli/terminal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace vorlith {

#ifdef _WIN32

std::optional<std::size_t> standard_error_terminal() {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Only a console has a mode: the null device, which the C runtime also calls a terminal, has none.
    if (error == INVALID_HANDLE_VALUE || !::GetConsoleMode(error, &mode))
        return std::nullopt;
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!::GetConsoleScreenBufferInfo(error, &screen))
        return 0;
    return static_cast<std::size_t>(screen.srWindow.Right - screen.srWindow.Left + 1);
}

#else

std::optional<std::size_t> standard_error_terminal() {
    if (!::isatty(STDERR_FILENO))
        return std::nullopt;
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

#endif

} // namespace vorlith
