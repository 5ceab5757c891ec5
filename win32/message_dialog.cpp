/*
 * Builds a message box from plain controls and runs it modally. show_message_dialog keeps a Box on
 * its stack and passes its address to the dialog procedure, which lays out the controls on
 * WM_INITDIALOG and stores the answer on WM_COMMAND. The modal loop runs until that answer is
 * there. An error in the layout travels out through the same Box.
 */
#include "win32/message_dialog.h"

#include "win32/accessible_role.h"
#include "win32/application_settings.h"
#include "win32/dialog_template.h"
#include "win32/dpi.h"
#include "win32/drawn_text.h"
#include "win32/message_loop.h"
#include "win32/modal_scope.h"
#include "win32/owned_handle.h"
#include "win32/screen_placement.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <windows.h>

#include <oleacc.h>

namespace vorlith::win32 {

namespace {

// Sizes at 96 dots per inch, as the system's own message boxes have them.
constexpr int kMargin = 12;
constexpr int kButtonGap = 6;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonPadding = 16;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

// What the dialog procedure and show_message_dialog share. `buttons` refers to the caller's list,
// which must outlive the box. `answer` stays empty until a button, Esc or the close box sets it,
// and `failure` holds an exception from the layout.
struct Box {
    std::wstring text;
    const std::vector<DialogButton>& buttons;
    int escape_answer;
    std::size_t focused;
    std::optional<int> answer;
    OwnedFont font;
    std::exception_ptr failure;
};

// A carriage return alone starts a line, as it does in the system's own boxes.
std::wstring with_line_breaks(const std::wstring& text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        shown += text[i];
        // "a\rb" becomes "a\r\nb", while "a\r\nb" stays as it is; a carriage return at the very
        // end gets its line feed too.
        if (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n'))
            shown += L'\n';
    }
    return shown;
}

void lay_out(HWND dialog, Box& box) {
    ::SetWindowTextW(dialog, application_title().c_str());
    const unsigned dpi = window_dpi(dialog);
    const LOGFONTW message = message_font(dpi);
    box.font.reset(::CreateFontIndirectW(&message));
    if (!box.font)
        throw std::runtime_error("Cannot make the font of a message box");
    const MeasuringContext screen(box.font.get());

    const SIZE drawn = drawn_text_size(screen.get(), box.text, screen_width() / 2, kTextFormat);
    const RECT text{0, 0, drawn.cx, drawn.cy};
    // The widest caption plus its padding sets the width of the whole row, but never below the
    // standard width.
    int button_width = scaled(kButtonWidth, dpi);
    for (const DialogButton& button : box.buttons) {
        RECT caption{};
        ::DrawTextW(screen.get(), button.caption.c_str(), -1, &caption, DT_CALCRECT | DT_SINGLELINE);
        button_width = std::max<int>(button_width, caption.right + scaled(kButtonPadding, dpi));
    }
    const int margin = scaled(kMargin, dpi);
    const int gap = scaled(kButtonGap, dpi);
    const int count = static_cast<int>(box.buttons.size());
    // Gaps stand only between buttons: at 96 dots per inch, three of 75 take 3 * 75 + 2 * 6 = 237.
    const int row_width = count * button_width + (count - 1) * gap;
    // Three margins: above the text, between text and buttons, and below the buttons. A text 15
    // high at 96 dots per inch gives 15 + 23 + 36 = 74, with the buttons starting at 15 + 24 = 39.
    const SIZE client{std::max<LONG>(text.right, row_width) + 2 * margin,
                      text.bottom + scaled(kButtonHeight, dpi) + 3 * margin};

    serve_role(add_control(dialog, L"STATIC", box.text, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, -1,
                           {margin, margin, margin + text.right, margin + text.bottom}, box.font.get()),
               ROLE_SYSTEM_STATICTEXT);
    int left = (client.cx - row_width) / 2;
    const int top = text.bottom + 2 * margin;
    // at() raises std::out_of_range for an index beyond the list, and so for an empty list.
    const DialogButton& focused = box.buttons.at(box.focused);
    for (const DialogButton& button : box.buttons) {
        // WS_GROUP on the first button alone makes the row one group, within which the arrow keys
        // move.
        const bool first = &button == &box.buttons.front();
        serve_role(
            add_control(dialog, L"BUTTON", button.caption,
                        WS_TABSTOP | (first ? WS_GROUP : 0) | (&button == &focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                        button.answer, {left, top, left + button_width, top + scaled(kButtonHeight, dpi)},
                        box.font.get()),
            ROLE_SYSTEM_PUSHBUTTON);
        left += button_width + gap;
    }

    fit_and_centre(dialog, client, dpi);
    ::SendMessageW(dialog, DM_SETDEFID, focused.answer, 0);
    ::SetFocus(::GetDlgItem(dialog, focused.answer));
}

INT_PTR CALLBACK box_procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    auto* box = reinterpret_cast<Box*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        box = reinterpret_cast<Box*>(l);
        ::SetWindowLongPtrW(dialog, DWLP_USER, l);
        // An exception must not pass through the system's code that called this procedure, so it
        // is kept here and raised again once the dialog has been made.
        try {
            lay_out(dialog, *box);
        } catch (...) {
            box->failure = std::current_exception();
        }
        return FALSE; // the focus is set
    case WM_COMMAND: {
        const int id = LOWORD(w);
        // The buttons are tested first, so when one of them has IDCANCEL as its answer, Esc gives
        // that answer and escape_answer is not used.
        const bool button = std::any_of(box->buttons.begin(), box->buttons.end(),
                                        [id](const DialogButton& b) { return b.answer == id; });
        if (button)
            box->answer = id;
        else if (id == IDCANCEL) // Esc, or the close box
            box->answer = box->escape_answer;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

std::optional<int> show_message_dialog(const std::wstring& text, const std::vector<DialogButton>& buttons,
                                       int escape_answer, std::size_t focused) {
    // A control that holds the mouse (a button pressed when the box was asked for) lets it go, so
    // that the press ends without a click.
    ::ReleaseCapture();
    // Declared before the dialog, so that it is destroyed after it: the controls use its font, and
    // the procedure its address, until the window is gone.
    Box box{with_line_breaks(text), buttons, escape_answer, focused, std::nullopt, nullptr, nullptr};
    const OwnedWindow dialog(make_dialog(::GetActiveWindow(), box_procedure, reinterpret_cast<LPARAM>(&box)));
    if (box.failure)
        std::rethrow_exception(box.failure);
    // Declared after the dialog, so that it ends first: the other windows are enabled again before
    // the dialog is destroyed, and one of them can become active.
    const ModalScope modal(dialog.get());
    ::ShowWindow(dialog.get(), SW_SHOW);
    // When the loop ends on a quit request, the answer is still empty and goes back to the caller
    // that way.
    run_modal_loop([&box] { return box.answer.has_value(); });
    return box.answer;
}

} // namespace vorlith::win32
