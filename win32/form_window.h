#pragma once

#include "forms/file_to_open.h"
#include "win32/exit_event.h"
#include "win32/layout_colour.h"
#include "win32/owned_handle.h"
#include "win32/stored_layout.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <windows.h>

namespace vorlith::win32 {

// What a window made from a stored layout passes on to its owner.
class FormHandler {
public:
    virtual ~FormHandler() = default;
    // command: a menu item was chosen or a button clicked (with the mouse, Space or Enter, or its
    // accelerator): `id` from resources/resource_ids.h.
    virtual void command(int id) = 0;
    // close_requested: the close box, Close in the system menu, or Alt+F4.
    virtual void close_requested() = 0;
};

// A top-level window built from its stored layout and its menu, both resources named after its
// window class (resources/*.rc): caption, outer size, colour, help file and controls with their
// fonts and colours, scaled to the dots per inch of the monitor the window is on and scaled again
// when it moves to another. It is made hidden and centred on the screen; the keyboard works as in
// the windows of the system's own forms: Tab and Shift+Tab go round the tab order, entering an edit
// field selects its text, Enter presses the focused button, Esc does nothing, Alt and a button's
// accelerator letter press the first button marked with it without moving the focus, other Alt
// letters go to the menu. An error that escapes a handler goes to the error box.
class FormWindow {
public:
    // Raises std::runtime_error when the window cannot be built.
    FormWindow(const wchar_t* window_class, FormHandler& handler);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND handle() const { return window_; }
    // control: the control with the id `id`.
    HWND control(int id) const;
    const std::wstring& help_file() const { return layout_.help_file; }
    // set_colour: the window's colour, which the labels that follow it share.
    void set_colour(LayoutColour colour);
    // watch_exit: runs `handler` on the exit event of the edit field `field_id` (ExitEvent).
    void watch_exit(int field_id, std::function<void()> handler);
    // accept_drops: files and folders dropped on the window from the desktop or Explorer go to
    // `handler`, each with whether it is a folder.
    void accept_drops(std::function<void(const std::vector<DroppedItem>&)> handler);
    // run_later: runs `task` once the message loop that serves this window reaches it, after what is
    // already waiting; so after start-up, when the loop first runs. An error goes to the error box.
    void run_later(std::function<void()> task);

    // show: shows the window (centred when first shown) with the system's show state `show_state`.
    void show(int show_state);
    // show_modal: shows the window and serves events until end_modal() is called or the
    // application is told to end; meanwhile the program's other windows take no input. Hides the
    // window again before it returns.
    void show_modal();
    void end_modal() { modal_ended_ = true; }

    // of: the FormWindow of `window`, or nothing when it is not one.
    static FormWindow* of(HWND window);

private:
    using FontKey = std::tuple<std::wstring, int, bool, bool, BYTE>;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle_message(UINT message, WPARAM w, LPARAM l);
    bool press_key(const MSG& key);
    bool press_accelerator(wchar_t letter);
    void click(HWND button);
    void restore_focus();
    // run_waiting: the tasks of run_later, in their order.
    void run_waiting();
    void make_controls();
    void lay_out(unsigned dpi);
    LRESULT control_colours(HDC dc, HWND control);
    HBRUSH brush(COLORREF colour);
    const ControlLayout* layout_of(HWND control) const;

    WindowLayout layout_;
    FormHandler& handler_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_; // in the order of layout_.controls
    std::map<FontKey, OwnedFont> fonts_;
    std::map<COLORREF, OwnedBrush> brushes_;
    LayoutColour colour_;
    HWND focus_ = nullptr; // the control that has the focus while the window is active
    bool modal_ended_ = false;
    std::vector<std::unique_ptr<ExitEvent>> exits_;
    std::function<void(const std::vector<DroppedItem>&)> take_drop_;
    std::vector<std::function<void()>> later_; // waiting for their posted message
};

} // namespace vorlith::win32
