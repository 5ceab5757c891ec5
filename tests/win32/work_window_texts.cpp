// work_window_texts COMMAND-LINE: starts COMMAND-LINE as Explorer would (a command from its menu
// in the registry, a file put in for %1), waits for the work window that it opens over the main
// window and prints, one per line, the window's class (TForm1: split, TForm2: join) and the texts of
// its first field and its output field in UTF-8; then closes the program as a user does. Exit code 0
// when the program showed its windows and ended with 0. For the installer's test, which reads the
// commands from the registry under Wine.
#include "core/files/win32_text.h"
#include "resources/resource_ids.h"
#include "tests/win32/started_program.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <windows.h>

namespace {

using vorlith::testing::StartedProgram;

void print_line(const std::wstring& text) {
    const std::string line = vorlith::to_utf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// The work window, whichever of the two it is; null when neither comes within a minute.
HWND work_window(const StartedProgram& program) {
    for (int tries = 0; tries < 1200; ++tries) {
        for (const wchar_t* window_class : {L"TForm1", L"TForm2"})
            if (const HWND found = program.window_of_class(window_class, std::chrono::seconds(0)))
                return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("Usage: work_window_texts COMMAND-LINE\n", stderr);
        return 2;
    }
    const StartedProgram program(argv[1]);
    const HWND main_window = program.window_of_class(L"TMain_form");
    const HWND work = work_window(program);
    if (!main_window || !work) {
        std::fputs("work_window_texts: no main window and work window came\n", stderr);
        return 1;
    }
    wchar_t window_class[64] = {};
    ::GetClassNameW(work, window_class, 64);
    const bool split = std::wstring(window_class) == L"TForm1";
    print_line(window_class);
    print_line(vorlith::testing::text_in(::GetDlgItem(work, split ? SPLIT_Input_filename : JOIN_Part1filename)));
    print_line(vorlith::testing::text_in(::GetDlgItem(work, split ? SPLIT_Output_filename : JOIN_output_filename)));
    std::fflush(stdout);
    ::PostMessageW(work, WM_CLOSE, 0, 0);
    ::PostMessageW(main_window, WM_CLOSE, 0, 0);
    return program.exit_code() == 0u ? 0 : 1;
}
