#pragma once

#include "forms/file_to_open.h"
#include "forms/main_window_logic.h"
#include "win32/form_window.h"
#include "win32/help_system.h"

#include <string>

namespace vorlith::win32 {

// The main window on Windows: the banner and the menu bar from which the split and join windows
// are opened, one at a time and modally, and the program is ended. Its menu and layout are the
// resources TMain_form (resources/main_window.rc); what its menu does lives in MainWindowLogic,
// whose handlers its menu items call, and which this window serves. Closing it ends the program.
class MainWindow final : public MainWindowView, private FormHandler {
public:
    // `help`: the help system of this window and of the work windows it opens. Raises
    // std::runtime_error when the window cannot be built.
    explicit MainWindow(HelpSystem& help = native_help_system());

    HWND handle() const { return form_.handle(); }
    // show: shows the window with the system's show state `show_state`.
    void show(int show_state) { form_.show(show_state); }
    // open_file_later: opens the work window of `file` with it once the message loop runs, so that
    // the main window is shown first and stays behind it, as after the menu's choice.
    void open_file_later(const FileToOpen& file);

    void open_modally(WorkWindow which, const std::string& file) override;
    void quit() override;
    void open_help(const std::string& topic) override;

private:
    // The window's background, in the system's scroll bar colour.
    void paint_in_scroll_bar_colour();
    void command(int id) override;
    void close_requested() override;

    HelpSystem& help_;
    FormWindow form_;
    MainWindowLogic logic_{*this};
};

} // namespace vorlith::win32
