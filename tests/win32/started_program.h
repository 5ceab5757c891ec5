#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <windows.h>

namespace vorlith::testing {

// build_folder: the cross build's folder, where vorlith.exe and its guide are: two folders above
// the running test program (tests/win32/).
std::wstring build_folder();

// A program started for a test from its command line, as Explorer starts it; the tests find its
// windows by their class and read its controls. One still running when the test ends is ended.
class StartedProgram {
public:
    explicit StartedProgram(const std::wstring& command_line);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    // window_of_class: a shown top-level window of the program of class `window_class` ("TForm1";
    // "#32770" for its message boxes), waited for; null when none comes within `limit`, a
    // safety net only.
    HWND window_of_class(const std::wstring& window_class, std::chrono::seconds limit = std::chrono::seconds(60)) const;
    // exit_code: the program's exit code once it has ended; nothing when it has not within `limit`.
    std::optional<DWORD> exit_code(std::chrono::seconds limit = std::chrono::seconds(60)) const;

private:
    PROCESS_INFORMATION process_{};
};

// text_in: the text of a control of another program (WM_GETTEXT, which the system carries across).
std::wstring text_in(HWND control);

} // namespace vorlith::testing
