#include "win32/error_box.h"
#include "win32/start_up.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_state) {
    int exit_code = 1;
    // A main window that cannot be made is an error like any other: the error box tells it.
    vorlith::win32::guarded([&] { exit_code = vorlith::win32::run_program(show_state); });
    return exit_code;
}
