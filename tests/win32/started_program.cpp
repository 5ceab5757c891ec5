#include "tests/win32/started_program.h"

#include <vector>

namespace vorlith::testing {

namespace {

constexpr DWORD kPollMilliseconds = 50;

struct Search {
    DWORD process;
    const std::wstring& window_class;
    HWND found = nullptr;
};

BOOL CALLBACK look_at(HWND window, LPARAM search_address) {
    auto& search = *reinterpret_cast<Search*>(search_address);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    if (process != search.process || !::IsWindowVisible(window) || search.window_class != name)
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

std::wstring build_folder() {
    std::vector<wchar_t> path(32768, L'\0');
    std::wstring program(path.data(), ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    for (int up = 0; up < 3; ++up)
        program = program.substr(0, program.find_last_of(L'\\'));
    return program;
}

StartedProgram::StartedProgram(const std::wstring& command_line) {
    std::wstring line = command_line; // CreateProcessW may write into it
    STARTUPINFOW start{};
    start.cb = sizeof start;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process_))
        process_ = {};
}

StartedProgram::~StartedProgram() {
    if (!started())
        return;
    if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.hProcess, 1);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

HWND StartedProgram::window_of_class(const std::wstring& window_class, std::chrono::seconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (started()) {
        Search search{process_.dwProcessId, window_class};
        ::EnumWindows(look_at, reinterpret_cast<LPARAM>(&search));
        if (search.found || std::chrono::steady_clock::now() > until)
            return search.found;
        ::Sleep(kPollMilliseconds);
    }
    return nullptr;
}

std::optional<DWORD> StartedProgram::exit_code(std::chrono::seconds limit) const {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    DWORD code = 0;
    if (!started() || ::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process_.hProcess, &code))
        return std::nullopt;
    return code;
}

std::wstring text_in(HWND control) {
    std::wstring text(static_cast<std::size_t>(::SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

} // namespace vorlith::testing
