/*
 * Splits the process's command line with the system's own parser and converts the arguments to
 * UTF-8.
 */
#include "win32/command_line.h"

#include "core/files/win32_text.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

namespace vorlith::win32 {

namespace {

// The pointers and their strings share one block, so a single LocalFree releases them all.
struct LocalRelease {
    void operator()(LPWSTR* memory) const { ::LocalFree(memory); }
};

} // namespace

std::vector<std::string> command_line_arguments() {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalRelease> split(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    // Index 0 is the program's name; a failed split yields an empty list.
    for (int index = 1; split && index < count; ++index)
        arguments.push_back(to_utf8(split.get()[index]));
    return arguments;
}

} // namespace vorlith::win32
