#include "cli/terminal_input.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vorlith {

bool standard_input_is_terminal() {
#ifdef _WIN32
    // Only a console has a console mode; the C runtime's isatty also says yes for the NUL device.
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
    return ::isatty(STDIN_FILENO) == 1;
#endif
}

} // namespace vorlith
