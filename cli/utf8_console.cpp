#include "cli/utf8_console.h"

#ifdef _WIN32
#include "core/files/win32_text.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#endif

namespace vorlith {

#ifdef _WIN32

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    std::vector<std::string> arguments = command_line_utf8();
    return arguments.empty() ? std::vector<std::string>(argv, argv + argc) : arguments;
}

bool use_utf8_console() {
    ::SetConsoleOutputCP(CP_UTF8);
    bool console = false;
    for (FILE* stream : {stdout, stderr}) {
        if (_isatty(_fileno(stream))) {
            std::setvbuf(stream, nullptr, _IOFBF, 4096);
            console = true;
        }
    }
    return console;
}

#else

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

bool use_utf8_console() {
    return false;
}

#endif

} // namespace vorlith
