#include "win32/form_window.h"

#include "forms/readable_colour.h"
#include "win32/accessible_role.h"
#include "win32/dpi.h"
#include "win32/error_box.h"
#include "win32/file_drop.h"
#include "win32/message_loop.h"
#include "win32/modal_scope.h"
#include "win32/screen_placement.h"

#include <shellapi.h>

#include <set>
#include <stdexcept>

#include <oleacc.h>

namespace vorlith::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The window's own message that run_later posts.
constexpr UINT kRunLater = WM_APP + 1;

// readable_text: the colour `text` where it can be read on `background`, else the nearest colour
// of its hue that can: a stored colour (the main window's blue title) on the colours of a dark or
// high-contrast scheme.
COLORREF readable_text(COLORREF text, COLORREF background) {
    const auto rgb = [](COLORREF colour) { return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)}; };
    const Rgb readable = readable_on(rgb(text), rgb(background));
    return RGB(readable.red, readable.green, readable.blue);
}

void register_window_class(const wchar_t* name, WNDPROC procedure) {
    static std::set<std::wstring> registered;
    if (registered.count(name))
        return;
    const HINSTANCE program = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = program;
    window_class.hIcon = ::LoadIconW(program, L"MAINICON");
    window_class.hIconSm =
        static_cast<HICON>(::LoadImageW(program, L"MAINICON", IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                        ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = name;
    if (!::RegisterClassExW(&window_class) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("Cannot register the window class of a window");
    registered.insert(name);
}

struct ControlStyle {
    const wchar_t* window_class;
    DWORD style;
    DWORD ex_style;
};

ControlStyle control_style(const ControlLayout& control) {
    switch (control.kind) {
    case ControlKind::Label:
        return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::Edit:
        return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Memo:
        return {L"EDIT",
                static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                                   (control.read_only ? ES_READONLY : 0)),
                WS_EX_CLIENTEDGE};
    case ControlKind::Button:
        break;
    }
    return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
}

wchar_t capital(wchar_t letter) {
    // CharUpperW takes a single character in the low word of its argument.
    return static_cast<wchar_t>(
        reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<wchar_t*>(static_cast<UINT_PTR>(letter)))));
}

// A status box holds as much text as the system allows, and wraps long lines at its width. An edit
// control made with a horizontal scroll bar would not wrap: the bar is added once the control is
// made, and stays greyed, as the lines never need it.
void show_status_box(HWND memo) {
    ::SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);
    ::SetWindowLongPtrW(memo, GWL_STYLE, ::GetWindowLongPtrW(memo, GWL_STYLE) | WS_HSCROLL);
    ::SetWindowPos(memo, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::EnableScrollBar(memo, SB_HORZ, ESB_DISABLE_BOTH);
}

// Screen readers name an edit control after the label made right before it. The status box has no
// label on the window: it gets one that is never shown. Windows and Wine both take a hidden label.
void name_status_box(HWND window) {
    const HWND label =
        ::CreateWindowExW(0, L"STATIC", L"Status", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, window,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), ::GetModuleHandleW(nullptr), nullptr);
    if (!label)
        throw std::runtime_error("Cannot make the controls of a window");
    serve_role(label, ROLE_SYSTEM_STATICTEXT);
}

// The role that screen readers are told for a control of `kind`; 0 leaves the system's own.
long accessible_role(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return ROLE_SYSTEM_STATICTEXT;
    case ControlKind::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlKind::Edit:
    case ControlKind::Memo:
        break;
    }
    return 0;
}

// The letter after a single "&" in a caption, in capitals; 0 when there is none.
wchar_t accelerator_of(const std::wstring& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (caption[i + 1] != L'&')
            return capital(caption[i + 1]);
        ++i;
    }
    return 0;
}

} // namespace

FormWindow::FormWindow(const wchar_t* window_class, FormHandler& handler)
    : layout_(load_layout(window_class)), handler_(handler), colour_(layout_.colour) {
    register_window_class(window_class, procedure);
    const HINSTANCE program = ::GetModuleHandleW(nullptr);
    const HMENU menu = ::LoadMenuW(program, window_class);
    if (!menu)
        throw std::runtime_error("The program has no menu of its window");
    if (!::CreateWindowExW(0, window_class, layout_.caption.c_str(), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           layout_.outer.cx, layout_.outer.cy, nullptr, menu, program, this)) {
        ::DestroyMenu(menu);
        throw std::runtime_error("Cannot make a window");
    }
    try {
        const unsigned dpi = window_dpi(window_);
        ::SetWindowPos(window_, nullptr, 0, 0, scaled(layout_.outer.cx, dpi), scaled(layout_.outer.cy, dpi),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        make_controls();
        lay_out(dpi);
        centre_on_screen(window_);
    } catch (...) {
        ::DestroyWindow(window_);
        throw;
    }
    // The focus starts on the first control in tab order.
    focus_ = ::GetNextDlgTabItem(window_, nullptr, FALSE);
}

FormWindow::~FormWindow() {
    exits_.clear();
    ::DestroyWindow(window_);
}

HWND FormWindow::control(int id) const {
    return ::GetDlgItem(window_, id);
}

void FormWindow::set_colour(LayoutColour colour) {
    colour_ = colour;
    ::RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void FormWindow::watch_exit(int field_id, std::function<void()> handler) {
    exits_.push_back(std::make_unique<ExitEvent>(control(field_id), std::move(handler)));
}

void FormWindow::show(int show_state) {
    ::ShowWindow(window_, show_state);
    ::UpdateWindow(window_);
}

void FormWindow::show_modal() {
    modal_ended_ = false;
    {
        const ModalScope modal(window_);
        centre_on_screen(window_);
        ::ShowWindow(window_, SW_SHOW);
        // The application told to end closes the window as if cancelled.
        run_modal_loop([this] { return modal_ended_; });
    }
    ::ShowWindow(window_, SW_HIDE);
}

void FormWindow::accept_drops(std::function<void(const std::vector<DroppedItem>&)> handler) {
    take_drop_ = std::move(handler);
    ::DragAcceptFiles(window_, TRUE);
}

void FormWindow::run_later(std::function<void()> task) {
    later_.push_back(std::move(task));
    ::PostMessageW(window_, kRunLater, 0, 0);
}

void FormWindow::run_waiting() {
    // A task may open a modal window whose loop serves this window again: take the tasks first.
    std::vector<std::function<void()>> tasks;
    tasks.swap(later_);
    for (auto& task : tasks)
        guarded(task);
}

FormWindow* FormWindow::of(HWND window) {
    // By its class's procedure: a window whose own procedure has been subclassed (the taskbar
    // button watches its work window) is still one.
    if (!window || ::GetClassLongPtrW(window, GCLP_WNDPROC) != reinterpret_cast<LONG_PTR>(procedure))
        return nullptr;
    return reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK FormWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        form->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (!form || message == WM_NCDESTROY)
        return ::DefWindowProcW(window, message, w, l);
    LRESULT result = 0;
    guarded([&] { result = form->handle_message(message, w, l); });
    return result;
}

LRESULT FormWindow::handle_message(UINT message, WPARAM w, LPARAM l) {
    if (message == key_message())
        return press_key(*reinterpret_cast<const MSG*>(l));
    switch (message) {
    case WM_COMMAND:
        // Buttons and menu items; the edit fields' notices of change are not commands.
        if (l && HIWORD(w) != BN_CLICKED)
            break;
        for (const auto& exit : exits_)
            exit->run_if_due();
        handler_.command(LOWORD(w));
        return 0;
    case WM_CLOSE:
        handler_.close_requested();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus && ::IsChild(window_, focus))
                focus_ = focus;
        } else if (!HIWORD(w)) {
            restore_focus();
        }
        return 0;
    case WM_SETFOCUS:
        restore_focus();
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(window_, &client);
        ::FillRect(reinterpret_cast<HDC>(w), &client, brush(colour_value(colour_)));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        if (layout_of(reinterpret_cast<HWND>(l)))
            return control_colours(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
        break;
    case WM_DROPFILES:
        if (take_drop_)
            take_drop_(dropped_items(reinterpret_cast<HDROP>(w)));
        else
            ::DragFinish(reinterpret_cast<HDROP>(w));
        return 0;
    case kRunLater:
        run_waiting();
        return 0;
    case WM_DPICHANGED: {
        lay_out(LOWORD(w));
        const RECT& suggested = *reinterpret_cast<const RECT*>(l);
        ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                       suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, w, l);
}

bool FormWindow::press_key(const MSG& key) {
    if (key.message == WM_SYSCHAR)
        return press_accelerator(static_cast<wchar_t>(key.wParam));
    if (key.message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) < 0)
        return false;
    const HWND focus = ::GetFocus();
    const ControlLayout* focused = layout_of(focus);
    switch (key.wParam) {
    case VK_TAB:
        if (const HWND next = ::GetNextDlgTabItem(window_, focused ? focus : nullptr, ::GetKeyState(VK_SHIFT) < 0)) {
            ::SetFocus(next);
            // The field left may give the field entered its text: that text is the one selected.
            for (const auto& exit : exits_)
                exit->run_if_due();
            if (const ControlLayout* entered = layout_of(next); entered && entered->kind == ControlKind::Edit)
                ::SendMessageW(next, EM_SETSEL, 0, -1);
        }
        return true;
    case VK_RETURN:
        if (focused && focused->kind == ControlKind::Button) {
            click(focus);
            return true;
        }
        // An edit field takes no Enter; the status box makes a new line of it.
        return focused && focused->kind == ControlKind::Edit;
    case VK_ESCAPE:
        return true;
    default:
        return false;
    }
}

bool FormWindow::press_accelerator(wchar_t letter) {
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        const ControlLayout& control = layout_.controls[i];
        if (control.kind == ControlKind::Button && accelerator_of(control.text) == capital(letter)) {
            click(controls_[i]);
            return true;
        }
    }
    return false;
}

void FormWindow::click(HWND button) {
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

void FormWindow::restore_focus() {
    if (focus_ && ::IsWindow(focus_) && ::IsChild(window_, focus_))
        ::SetFocus(focus_);
}

void FormWindow::make_controls() {
    const HINSTANCE program = ::GetModuleHandleW(nullptr);
    for (const ControlLayout& control : layout_.controls) {
        if (control.kind == ControlKind::Memo)
            name_status_box(window_);
        const ControlStyle style = control_style(control);
        const HWND made = ::CreateWindowExW(
            style.ex_style, style.window_class, control.text.c_str(), WS_CHILD | WS_VISIBLE | style.style, 0, 0, 0, 0,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), program, nullptr);
        if (!made)
            throw std::runtime_error("Cannot make the controls of a window");
        if (control.kind == ControlKind::Memo)
            show_status_box(made);
        if (const long role = accessible_role(control.kind))
            serve_role(made, role);
        controls_.push_back(made);
    }
}

void FormWindow::lay_out(unsigned dpi) {
    fonts_.clear();
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        const ControlLayout& control = layout_.controls[i];
        const StoredFont& wanted = control.font;
        OwnedFont& font = fonts_[{wanted.face, wanted.height, wanted.bold, wanted.italic, wanted.charset}];
        if (!font)
            font = make_font(wanted, dpi);
        ::SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);

        const RECT& at = control.bounds;
        int width = scaled(at.right - at.left, dpi);
        int height = scaled(at.bottom - at.top, dpi);
        if (control.kind == ControlKind::Label) {
            // A label is as large as its text.
            const MeasuringContext screen(font.get());
            RECT text{};
            ::DrawTextW(screen.get(), control.text.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            width = text.right;
            height = text.bottom;
        }
        ::SetWindowPos(controls_[i], nullptr, scaled(at.left, dpi), scaled(at.top, dpi), width, height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT FormWindow::control_colours(HDC dc, HWND control) {
    const ControlLayout& layout = *layout_of(control);
    const COLORREF background = colour_value(layout.background == kParentColour ? colour_ : layout.background);
    ::SetTextColor(dc, readable_text(colour_value(layout.text_colour), background));
    ::SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(brush(background));
}

HBRUSH FormWindow::brush(COLORREF colour) {
    OwnedBrush& made = brushes_[colour];
    if (!made)
        made.reset(::CreateSolidBrush(colour));
    return made.get();
}

const ControlLayout* FormWindow::layout_of(HWND control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] == control)
            return &layout_.controls[i];
    return nullptr;
}

} // namespace vorlith::win32
