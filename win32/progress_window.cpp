/*
 * Shows a long run's figures in a dialog built in code and hands Cancel back through a callback.
 * The constructor makes the dialog, and its WM_INITDIALOG message leads to lay_out, which creates
 * the controls from one table. After that the run calls show_figures to refresh texts and bar, and
 * serve to dispatch waiting messages, through which a click on Cancel reaches the callback. A
 * WM_QUIT met in serve is kept until the destructor posts it again.
 */
#include "win32/progress_window.h"

#include "win32/accessible_role.h"
#include "win32/application_settings.h"
#include "win32/dialog_template.h"
#include "win32/dpi.h"
#include "win32/message_loop.h"
#include "win32/modal_scope.h"
#include "win32/owned_handle.h"
#include "win32/screen_placement.h"
#include "win32/window_text.h"

#include <commctrl.h>
#include <oleacc.h>

#include <exception>
#include <optional>

namespace vorlith::win32 {

namespace {

constexpr int kBarSteps = 1000;
constexpr int kPart = 101;
constexpr int kBar = 102;
constexpr int kAmounts = 103;
constexpr int kPace = 104;

// The controls at 96 dots per inch, inside a client area of 420 x 141 pixels, with what screen
// readers are told of each: its role, and the bar, which no text names, its name.
struct ControlPlace {
    int id;
    const wchar_t* window_class;
    DWORD style;
    RECT bounds;
    long role;
    const wchar_t* name;
};
constexpr SIZE kClient{420, 141};
// The entries keep a margin of 12 inside kClient: Cancel ends at 408 = 420 - 12 and at 129 = 141 -
// 12. A changed client size needs these bounds changed with it.
constexpr ControlPlace kControls[] = {
    {kPart,
     L"STATIC",
     SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS,
     {12, 12, 408, 28},
     ROLE_SYSTEM_STATICTEXT,
     L""},
    {kBar, PROGRESS_CLASSW, 0, {12, 34, 408, 52}, ROLE_SYSTEM_PROGRESSBAR, L"Progress"},
    {kAmounts, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, {12, 58, 408, 74}, ROLE_SYSTEM_STATICTEXT, L""},
    {kPace, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, {12, 78, 408, 94}, ROLE_SYSTEM_STATICTEXT, L""},
    {IDCANCEL, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, {333, 106, 408, 129}, ROLE_SYSTEM_PUSHBUTTON, L""},
};

class ProgressWindow final : public ProgressView {
public:
    ProgressWindow(HWND work_window, std::function<void()> cancel)
        : cancel_(std::move(cancel)), window_(make_dialog(work_window, procedure, reinterpret_cast<LPARAM>(this))) {
        // What lay_out threw inside the dialog procedure is raised here, once the system's frames
        // are off the stack; window_ is already built, so it is released.
        if (failure_)
            std::rethrow_exception(failure_);
    }

    ~ProgressWindow() override {
        // The modal scope was made with this window's handle, so it ends while the handle is still
        // valid. The quit request is posted after both are gone.
        modal_.reset();
        window_.reset();
        if (quit_code_)
            ::PostQuitMessage(*quit_code_);
    }

    void show_figures(const ProgressFigures& figures) override {
        ::SetWindowTextW(window_.get(),
                         figures.title.empty() ? application_title().c_str() : shown_text(figures.title).c_str());
        ::SetDlgItemTextW(window_.get(), kPart, shown_text(figures.part).c_str());
        ::SetDlgItemTextW(window_.get(), kAmounts, shown_text(figures.amounts).c_str());
        ::SetDlgItemTextW(window_.get(), kPace, shown_text(figures.pace).c_str());
        const HWND bar = ::GetDlgItem(window_.get(), kBar);
        const auto style = ::GetWindowLongPtrW(bar, GWL_STYLE);
        // The style bit remembers the bar's mode. It is cleared before a position is set, and the
        // marquee is started just on the switch to it, so repeated calls without a total don't
        // start it again.
        if (figures.bar_permille) {
            ::SetWindowLongPtrW(bar, GWL_STYLE, style & ~PBS_MARQUEE);
            ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(*figures.bar_permille), 0);
        } else if (!(style & PBS_MARQUEE)) {
            ::SetWindowLongPtrW(bar, GWL_STYLE, style | PBS_MARQUEE);
            ::SendMessageW(bar, PBM_SETMARQUEE, TRUE, 0);
        }
        // An engaged modal_ also means "already shown". The first figures are written above, so
        // the window doesn't appear with blank texts.
        if (!modal_) {
            modal_.emplace(window_.get());
            ::ShowWindow(window_.get(), SW_SHOW);
        }
    }

    void serve() override {
        MSG message;
        // Returns as soon as the queue is empty, so the run isn't held up waiting. Once a quit
        // code is kept, later calls dispatch nothing.
        while (!quit_code_ && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // PM_REMOVE has taken WM_QUIT off the queue, so its exit code would be lost if it
                // were not kept here.
                quit_code_ = static_cast<int>(message.wParam);
                cancel_();
            } else {
                dispatch(message);
            }
        }
    }

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_INITDIALOG) {
            ::SetWindowLongPtrW(dialog, DWLP_USER, l);
            auto* window = reinterpret_cast<ProgressWindow*>(l);
            // An exception must not unwind through the system code that called this procedure, so
            // it is stored for the constructor.
            try {
                window->lay_out(dialog);
            } catch (...) {
                window->failure_ = std::current_exception();
            }
            // FALSE keeps the focus that lay_out put on Cancel; TRUE would let the system choose
            // the control.
            return FALSE;
        }
        // Cancel, Esc and the close box.
        if (message == WM_COMMAND && LOWORD(w) == IDCANCEL) {
            reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrW(dialog, DWLP_USER))->cancel_();
            return TRUE;
        }
        return FALSE;
    }

    void lay_out(HWND dialog) {
        ::SetWindowTextW(dialog, application_title().c_str());
        const unsigned dpi = window_dpi(dialog);
        const LOGFONTW message = message_font(dpi);
        // WM_SETFONT doesn't hand over ownership: the controls use this font until they are
        // destroyed, so font_ has to outlive window_.
        font_.reset(::CreateFontIndirectW(&message));
        const HINSTANCE program = ::GetModuleHandleW(nullptr);
        for (const ControlPlace& place : kControls) {
            const RECT& at = place.bounds;
            const HWND control =
                ::CreateWindowExW(0, place.window_class, place.id == IDCANCEL ? L"Cancel" : L"",
                                  WS_CHILD | WS_VISIBLE | place.style, scaled(at.left, dpi), scaled(at.top, dpi),
                                  scaled(at.right - at.left, dpi), scaled(at.bottom - at.top, dpi), dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), program, nullptr);
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
            serve_role(control, place.role, place.name);
        }
        ::SendDlgItemMessageW(dialog, kBar, PBM_SETRANGE32, 0, kBarSteps);
        const SIZE outer =
            outer_size_for_client({scaled(kClient.cx, dpi), scaled(kClient.cy, dpi)},
                                  static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE)),
                                  static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE)), false, dpi);
        ::SetWindowPos(dialog, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Centring reads the outer size, so it has to follow the resize above.
        centre_on_screen(dialog);
        ::SetFocus(::GetDlgItem(dialog, IDCANCEL));
    }

    // The order of the members matters: lay_out runs while window_ is being initialised and
    // already uses font_ and failure_, which must therefore stand above it. Destruction runs the
    // other way, so the font goes after the window.
    std::function<void()> cancel_;
    OwnedFont font_;
    std::exception_ptr failure_;
    OwnedWindow window_;
    std::optional<ModalScope> modal_;
    std::optional<int> quit_code_;
};

} // namespace

std::unique_ptr<ProgressView> open_progress_window(HWND work_window, std::function<void()> cancel) {
    return std::make_unique<ProgressWindow>(work_window, std::move(cancel));
}

} // namespace vorlith::win32
