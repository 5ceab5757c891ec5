// One split through the real Windows split window, timed: the window made from its layout and shown
// modally, its three fields filled, "Chop File" clicked, and the clock stopped once the run has
// returned and the window has drawn what it was left with. Prints the wall seconds; exit status 1 when
// the status box does not end with the manifest's line after one line for each part.
//   window_bench_win32.exe INPUT OUTPUT BLOCKS PARTS
#include "core/files/win32_text.h"
#include "resources/resource_ids.h"
#include "win32/application_settings.h"
#include "win32/split_window.h"
#include "win32/window_text.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

using namespace vorlith;

namespace {

struct Bench {
    win32::SplitWindow* window;
    std::vector<std::string> fields; // input, output, blocks
    double seconds = 0;
    std::wstring status;
};
Bench* bench;

void serve_waiting() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Runs once the window's modal loop serves: the fields, the click, the clock; then the window closes.
void CALLBACK run_split(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    const HWND form = bench->window->handle();
    const int ids[] = {SPLIT_Input_filename, SPLIT_Output_filename, SPLIT_How_many_blocks};
    for (int i = 0; i < 3; ++i)
        win32::set_window_text(::GetDlgItem(form, ids[i]), win32::shown_text(bench->fields[i]));
    ::UpdateWindow(form);

    const auto start = std::chrono::steady_clock::now();
    ::SendMessageW(::GetDlgItem(form, SPLIT_Start), BM_CLICK, 0, 0);
    serve_waiting();
    ::UpdateWindow(form);
    bench->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    bench->status = win32::window_text(::GetDlgItem(form, SPLIT_Status_memo));
    ::PostMessageW(form, WM_CLOSE, 0, 0);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: window_bench_win32 INPUT OUTPUT BLOCKS PARTS\n");
        return 2;
    }
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    win32::set_application_title(L"Vorlith");

    win32::SplitWindow window;
    Bench run{&window, {}};
    for (int i = 1; i <= 3; ++i)
        run.fields.push_back(to_utf8(argv[i]));
    bench = &run;
    ::SetTimer(nullptr, 0, 0, run_split);
    window.show_modal();

    // "Copying ...", one line a part, "Finished! ...", "Manifest: ...".
    std::size_t lines = 1;
    for (std::size_t at = run.status.find(L"\r\n"); at != std::wstring::npos; at = run.status.find(L"\r\n", at + 2))
        ++lines;
    const std::size_t last = run.status.rfind(L"\r\n");
    const bool manifest_last = last != std::wstring::npos && run.status.compare(last + 2, 10, L"Manifest: ") == 0;
    if (lines != std::wcstoul(argv[4], nullptr, 10) + 3 || !manifest_last) {
        std::fprintf(stderr, "window_bench_win32: the status box holds %zu lines\n", lines);
        return 1;
    }
    std::printf("%.3f\n", run.seconds);
    return 0;
}
