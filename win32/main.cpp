#include "core/files/win32_text.h"
#include "forms/file_to_open.h"
#include "forms/start_up_order.h"
#include "win32/application_settings.h"
#include "win32/error_box.h"
#include "win32/start_up.h"
#include "win32/window_text.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The exit code of arguments that are not understood, as command-line programs have it.
constexpr int kUsageError = 2;

// A windowed program has no console to answer "--help" and "--version" on: the answer is a
// message box, as Windows programs give it, and the program ends with 0 once it is closed.
void show_answer_box(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    ::MessageBoxW(nullptr, vorlith::win32::shown_text(text).c_str(), vorlith::win32::application_title().c_str(),
                  MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// The arguments after the program's own name.
std::vector<std::string> arguments_after_name() {
    std::vector<std::string> arguments = vorlith::command_line_utf8();
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return arguments;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_state) {
    using namespace vorlith;
    int exit_code = 1;
    // A main window that cannot be made is an error like any other: the error box tells it.
    win32::guarded([&] {
        const StartArguments start = read_start_arguments(arguments_after_name());
        if (start.help || start.version) {
            win32::set_application_title(win32::shown_text(kApplicationTitle));
            show_answer_box(start.help ? kStartHelp : "vorlith " VORLITH_VERSION);
            exit_code = 0;
            return;
        }
        if (!start.error.empty()) {
            // A windowed program has no console: the refusal and the usage go to the error box.
            win32::set_application_title(win32::shown_text(kApplicationTitle));
            win32::show_error_box(start.error + "\n" + kStartUsage);
            exit_code = kUsageError;
            return;
        }
        exit_code = win32::run_program(show_state, start.file);
    });
    return exit_code;
}
