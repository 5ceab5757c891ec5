#include "tests/win32/window_driver.h"

#include "core/files/win32_text.h"
#include "win32/dpi.h"
#include "win32/message_loop.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <climits>
#include <deque>

namespace vorlith::testing {

namespace {

constexpr UINT kPollMilliseconds = 10;

struct Watcher {
    std::function<bool(HWND)> matches;
    std::function<void(HWND)> act;
};

std::deque<Watcher>& watchers() {
    static std::deque<Watcher> waiting;
    return waiting;
}

struct Found {
    const Watcher* watcher;
    HWND window = nullptr;
};

BOOL CALLBACK find_shown(HWND window, LPARAM found_address) {
    auto& found = *reinterpret_cast<Found*>(found_address);
    if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && ::GetActiveWindow() == window &&
        found.watcher->matches(window)) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

// A message-only window of the driver: its timer looks for the windows waited for, and the action
// runs from a message of its own, so that no timer message is being handled while an action shows
// boxes and dialogs of its own (whose loops must see further timer messages).
constexpr UINT kAct = WM_APP + 1;

LRESULT CALLBACK driver_procedure(HWND driver, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER) {
        if (watchers().empty())
            return 0;
        Found found{&watchers().front()};
        ::EnumThreadWindows(::GetCurrentThreadId(), find_shown, reinterpret_cast<LPARAM>(&found));
        if (found.window) {
            watchers().front().matches = [](HWND) { return false; }; // acted on once
            ::PostMessageW(driver, kAct, 0, reinterpret_cast<LPARAM>(found.window));
        }
        return 0;
    }
    if (message == kAct) {
        const Watcher watcher = watchers().front();
        watchers().pop_front();
        watcher.act(reinterpret_cast<HWND>(l));
        return 0;
    }
    return ::DefWindowProcW(driver, message, w, l);
}

// One driver window and timer for the whole test program: they live as long as the thread.
void start_polling() {
    static const HWND driver = [] {
        WNDCLASSW driver_class{};
        driver_class.lpfnWndProc = driver_procedure;
        driver_class.lpszClassName = L"VorlithTestDriver";
        ::RegisterClassW(&driver_class);
        const HWND made =
            ::CreateWindowExW(0, L"VorlithTestDriver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ::SetTimer(made, 1, kPollMilliseconds, nullptr);
        return made;
    }();
    (void)driver;
}

void send_input(std::vector<INPUT> inputs) {
    const UINT sent = ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    ASSERT_EQ(sent, inputs.size()) << "SendInput";
}

INPUT key(WORD virtual_key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.dwFlags = flags;
    return input;
}

} // namespace

void when_shown(std::function<bool(HWND)> matches, std::function<void(HWND)> act) {
    start_polling();
    watchers().push_back({std::move(matches), std::move(act)});
}

std::function<bool(HWND)> of_class(const std::wstring& name) {
    return [name](HWND window) { return class_of(window) == name; };
}

std::function<bool(HWND)> box_with_button(const std::wstring& caption) {
    return
        [caption](HWND window) { return class_of(window) == L"#32770" && child_with_text(window, caption) != nullptr; };
}

void forget_watchers() {
    watchers().clear();
}

std::function<bool(HWND)> dialog_titled(const std::wstring& caption) {
    return [caption](HWND window) { return class_of(window) == L"#32770" && text_of(window) == caption; };
}

namespace {

// A window that was to close by itself and has not after this long is closed by the test, which fails.
constexpr UINT kCloseLimitMilliseconds = 30000;
HWND still_open = nullptr;

void CALLBACK close_left_open(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    ADD_FAILURE() << "the window did not close";
    ::PostMessageW(still_open, WM_CLOSE, 0, 0);
}

} // namespace

void with_shown(HWND window, const std::function<void()>& show_modal, const std::function<void()>& body,
                Closing closing) {
    bool shown = false;
    UINT_PTR limit = 0;
    when_shown([window](HWND active) { return active == window; },
               [&](HWND) {
                   shown = true;
                   body();
                   if (closing == Closing::ByBody) {
                       still_open = window;
                       limit = ::SetTimer(nullptr, 0, kCloseLimitMilliseconds, close_left_open);
                   } else if (::IsWindowVisible(window)) {
                       ::PostMessageW(window, WM_CLOSE, 0, 0);
                   }
               });
    show_modal();
    if (limit)
        ::KillTimer(nullptr, limit);
    EXPECT_TRUE(shown);
}

bool serve_until(const std::function<bool()>& done, std::chrono::seconds limit) {
    start_polling();
    const auto give_up = std::chrono::steady_clock::now() + limit;
    bool late = false;
    win32::run_modal_loop([&] {
        late = std::chrono::steady_clock::now() > give_up;
        return late || done();
    });
    EXPECT_FALSE(late) << "gave up waiting after " << limit.count() << " s";
    return !late && done();
}

void serve_pending() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        win32::dispatch(message);
    }
}

void press(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (const WORD k : keys)
        inputs.push_back(key(k, 0));
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
        inputs.push_back(key(*k, KEYEVENTF_KEYUP));
    send_input(inputs);
    serve_pending();
}

void type_text(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        INPUT down = key(0, KEYEVENTF_UNICODE);
        down.ki.wScan = c;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    send_input(inputs);
    serve_pending();
}

void drop_on(HWND window, const std::vector<std::wstring>& paths) {
    // DROPFILES, then the paths one after the other, each ended by a null, and a null after them.
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    const HGLOBAL drop = ::GlobalAlloc(GHND, bytes);
    ASSERT_NE(drop, nullptr);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(drop));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(header + 1));
    ::GlobalUnlock(drop);
    ASSERT_TRUE(::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0));
    serve_pending();
}

void click(HWND window) {
    click_at(outer_rect(window));
}

void click_at(const RECT& at) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = ((at.left + at.right) / 2) * 65535 / width;
    move.mi.dy = ((at.top + at.bottom) / 2) * 65535 / height;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    INPUT down = move;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    INPUT up = move;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    send_input({move, down, up});
    serve_pending();
}

// The close box is found as the window itself finds it: the points of its title bar that it
// tells to be the close box.
RECT close_box_of(HWND window) {
    const RECT frame = outer_rect(window);
    const int title_bar = ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME);
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (LONG y = frame.top; y < frame.top + title_bar; ++y)
        for (LONG x = frame.right - 3 * title_bar; x < frame.right; ++x)
            if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    EXPECT_LT(box.left, box.right) << "no close box";
    return box;
}

RECT menu_item_of(HWND window, int index) {
    RECT item{};
    EXPECT_TRUE(::GetMenuItemRect(window, ::GetMenu(window), static_cast<UINT>(index), &item));
    return item;
}

void type_into(HWND field, const std::wstring& text) {
    click(field);
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    press({VK_DELETE});
    type_text(text);
}

HWND control(HWND window, int id) {
    return ::GetDlgItem(window, id);
}

std::wstring text_of(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void set_text(HWND window, const std::wstring& text) {
    ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring class_of(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

std::vector<std::string> lines(HWND field) {
    const std::string text = to_utf8(text_of(field));
    std::vector<std::string> found;
    if (text.empty())
        return found;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        found.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return found;
        start = end + 2;
    }
}

long text_reach(HWND field) {
    const HDC dc = ::GetDC(field);
    const HGDIOBJ old_font = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(field, WM_GETFONT, 0, 0)));
    long reach = 0;
    const auto count = ::SendMessageW(field, EM_GETLINECOUNT, 0, 0);
    for (LRESULT line = 0; line < count; ++line) {
        const auto start = ::SendMessageW(field, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        std::wstring text(static_cast<std::size_t>(::SendMessageW(field, EM_LINELENGTH, static_cast<WPARAM>(start), 0)),
                          L'\0');
        if (text.empty())
            continue;
        *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size());
        text.resize(static_cast<std::size_t>(
            ::SendMessageW(field, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()))));
        const std::size_t shown = text.find_last_not_of(L' ') + 1;
        if (shown == 0)
            continue;
        const auto last = ::SendMessageW(field, EM_POSFROMCHAR, static_cast<WPARAM>(start + shown - 1), 0);
        SIZE width{};
        ::GetTextExtentPoint32W(dc, &text[shown - 1], 1, &width);
        reach = std::max(reach, static_cast<long>(static_cast<short>(LOWORD(last))) + width.cx);
    }
    ::SelectObject(dc, old_font);
    ::ReleaseDC(field, dc);
    return reach;
}

HWND child_with_text(HWND window, const std::wstring& text) {
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (text_of(child) == text)
            return child;
    return nullptr;
}

RECT outer_rect(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

RECT client_rect_in(HWND control) {
    RECT rect = outer_rect(control);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

Place place_of(HWND control) {
    const RECT at = client_rect_in(control);
    return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

int at_window_dpi(HWND window, int pixels) {
    return win32::scaled(pixels, win32::window_dpi(window));
}

Place stored_place(HWND window, Place at_96_dpi) {
    Place place{};
    for (std::size_t i = 0; i < place.size(); ++i)
        place[i] = at_window_dpi(window, static_cast<int>(at_96_dpi[i]));
    return place;
}

Place frame_of(HWND window) {
    const RECT at = outer_rect(window);
    return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

Place centred_frame(HWND window, long width, long height) {
    const long outer_width = at_window_dpi(window, static_cast<int>(width));
    const long outer_height = at_window_dpi(window, static_cast<int>(height));
    return {(::GetSystemMetrics(SM_CXSCREEN) - outer_width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - outer_height) / 2,
            outer_width, outer_height};
}

std::wstring wide(const std::string& utf8) {
    return to_utf16(utf8).value();
}

} // namespace vorlith::testing
