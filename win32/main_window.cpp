#include "win32/main_window.h"

#include "resources/resource_ids.h"
#include "win32/help_request.h"
#include "win32/join_window.h"
#include "win32/split_window.h"

namespace vorlith::win32 {

namespace {

// open_work_window: makes a new `Window` with no owner from its stored layout, shows it modally,
// and releases it when the modal show ends, also when it ends by an error. A window is never
// reused, so each opening starts from the stored initial texts. A `file` that is not empty is
// handed to the window first.
template <class Window> void open_work_window(HelpSystem& help, const std::string& file) {
    Window window(help);
    if (!file.empty())
        window.take_file(file);
    window.show_modal();
}

constexpr LayoutColour kScrollBarColour = 0xFF000000 | COLOR_SCROLLBAR;

} // namespace

MainWindow::MainWindow(HelpSystem& help) : help_(help), form_(L"TMain_form", *this) {
    paint_in_scroll_bar_colour();
    // The layout's fourth label holds no text: hidden, it keeps its place in the layout without a
    // screen reader stopping at an empty, nameless label.
    ::ShowWindow(form_.control(MAIN_Label4), SW_HIDE);
}

void MainWindow::paint_in_scroll_bar_colour() {
    form_.set_colour(kScrollBarColour);
}

void MainWindow::open_modally(WorkWindow which, const std::string& file) {
    if (which == WorkWindow::Split)
        open_work_window<SplitWindow>(help_, file);
    else
        open_work_window<JoinWindow>(help_, file);
}

void MainWindow::open_file_later(const FileToOpen& file) {
    form_.run_later([this, file] { logic_.open_file(file.window, file.path); });
}

void MainWindow::quit() {
    ::PostQuitMessage(0);
}

void MainWindow::open_help(const std::string& topic) {
    open_help_at_topic(topic, help_);
}

void MainWindow::command(int id) {
    switch (id) {
    case MAIN_ChopaFile1:
        logic_.open_split_window();
        break;
    case MAIN_JoinFiles1:
        logic_.open_join_window();
        break;
    case MAIN_Quit1:
        logic_.quit_program();
        break;
    case MAIN_Help1:
        logic_.show_help();
        break;
    default:
        break;
    }
}

// Closing the main window in any way ends the program, as Quit does.
void MainWindow::close_requested() {
    quit();
}

} // namespace vorlith::win32
