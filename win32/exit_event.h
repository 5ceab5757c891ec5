#pragma once

#include <functional>

#include <windows.h>

namespace vorlith::win32 {

// The exit event of an edit field: `handler` runs when the input focus moves from `field` to
// another control of the same window, which happens by Tab, Shift+Tab or a mouse press; focus taken
// by another window (a box, a dialog, another program), by a menu, by the closing window, and a text
// set by the program raise nothing, and an accelerator key presses its button without moving the
// focus. The handler runs once the focus has arrived, from a message of its own, and in any case
// before the next command of the window (a mouse press moves the focus before the pressed button
// clicks) and before Tab selects the text of the field it entered, so that the handler, with any
// box it shows, comes first.
class ExitEvent {
public:
    ExitEvent(HWND field, std::function<void()> handler);
    ~ExitEvent();
    ExitEvent(const ExitEvent&) = delete;
    ExitEvent& operator=(const ExitEvent&) = delete;

    // run_if_due: runs the handler now if the focus has left the field and it has not run yet.
    void run_if_due();

private:
    static LRESULT CALLBACK watch(HWND field, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR self);

    HWND field_;
    std::function<void()> handler_;
    bool due_ = false;
};

} // namespace vorlith::win32
