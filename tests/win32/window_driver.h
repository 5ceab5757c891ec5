#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace vorlith::testing {

// Drives the program's real windows from inside their modal loops, as a user would: with key
// presses and mouse clicks through the system's input, and messages to the real controls.

// when_shown: once a top-level window of this thread that `matches` is shown, enabled and active,
// runs `act` on it from within the loop that shows it. Watchers act in the order they were set.
void when_shown(std::function<bool(HWND)> matches, std::function<void(HWND)> act);
// of_class: matches the windows of the window class `name` ("TForm1"; "#32770" for dialog boxes).
std::function<bool(HWND)> of_class(const std::wstring& name);
// box_with_button: matches a dialog box that has a button captioned `caption`.
std::function<bool(HWND)> box_with_button(const std::wstring& caption);
// dialog_titled: matches a dialog box whose caption is `caption` ("Open": the file-open dialog).
std::function<bool(HWND)> dialog_titled(const std::wstring& caption);
// forget_watchers: drops the watchers that have not acted, so that a window that never came does
// not leave one behind for later tests.
void forget_watchers();

// with_shown: shows `window` by `show_modal` (which returns when it closes) and runs `body` once it
// is active. With Closing::AfterBody the window is closed after `body` unless that closed it;
// with Closing::ByBody it must close by what `body` did, or the test fails.
enum class Closing { AfterBody, ByBody };
void with_shown(HWND window, const std::function<void()>& show_modal, const std::function<void()>& body,
                Closing closing = Closing::AfterBody);

// serve_until: serves the thread's messages as the program does until `done()` holds; false (and a
// test failure) when it does not within `limit`, a safety net only.
bool serve_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));
// serve_pending: serves what the thread has waiting, then returns.
void serve_pending();

// press: presses `keys` down in order and lets them go in reverse, as one chord (VK_MENU and 'C'
// is Alt+C), then serves what that brought.
void press(const std::vector<WORD>& keys);
// type_text: types `text` character by character.
void type_text(const std::wstring& text);
// click: a left mouse click in the middle of `window`, then serves what that brought.
void click(HWND window);
// click_at: a left mouse click in the middle of `place` on the screen, then serves what that brought.
void click_at(const RECT& place);
// drop_on: what Explorer does when `paths` are dropped on `window`: a drop of them (WM_DROPFILES,
// its memory for the window to release) posted to it, then serves what that brought.
void drop_on(HWND window, const std::vector<std::wstring>& paths);
// close_box_of: where the close box in the title bar of `window` is on the screen.
RECT close_box_of(HWND window);
// menu_item_of: where the item `index` of the menu bar of `window` is on the screen.
RECT menu_item_of(HWND window, int index);
// type_into: what a user does to put `text` into an edit field: a click into it, its text
// selected and typed over.
void type_into(HWND field, const std::wstring& text);

// Controls and texts.
HWND control(HWND window, int id);
std::wstring text_of(HWND window);
void set_text(HWND window, const std::wstring& text);
std::wstring class_of(HWND window);
// lines: the lines of a multi-line field; none when it is empty.
std::vector<std::string> lines(HWND field);
// text_reach: how far to the right the text of the multi-line field `field` reaches in its client
// area, in pixels: the end of its widest shown line, blanks at a line's end left out.
long text_reach(HWND field);
// child_with_text: the first child of `window` whose text is `text`, or null.
HWND child_with_text(HWND window, const std::wstring& text);
// outer_rect, client_rect_in: a window's frame on the screen; a control's place in its window's
// client area.
RECT outer_rect(HWND window);
RECT client_rect_in(HWND control);

// Places as left, top, width and height, in pixels.
using Place = std::array<long, 4>;
// place_of: where `control` is in its window's client area.
Place place_of(HWND control);
// stored_place: where a control stored at `at_96_dpi` belongs in `window` at the window's dots per inch.
Place stored_place(HWND window, Place at_96_dpi);
// frame_of: the outer frame of `window` on the screen.
Place frame_of(HWND window);
// centred_frame: the frame of `window` with the stored outer size `width` x `height` at its dots per
// inch, centred on the screen.
Place centred_frame(HWND window, long width, long height);
// at_window_dpi: `pixels` at 96 dots per inch, at the dots per inch of `window`.
int at_window_dpi(HWND window, int pixels);
// wide: the UTF-16 form of a UTF-8 name.
std::wstring wide(const std::string& utf8);

} // namespace vorlith::testing
