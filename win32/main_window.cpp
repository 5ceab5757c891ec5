#include "win32/main_window.h"

#include "resources/resource_ids.h"
#include "win32/help_request.h"
#include "win32/join_window.h"
#include "win32/split_window.h"

namespace vorlith::win32 {

namespace {

// open_work_window: makes a new `Window` with no owner from its stored layout, shows it modally,
// and releases it when the modal show ends, also when it ends by an error. A window is never
// reused, so each opening starts from the stored initial texts.
template <class Window> void open_work_window(HelpSystem& help) {
    Window window(help);
    window.show_modal();
}

constexpr LayoutColour kScrollBarColour = 0xFF000000 | COLOR_SCROLLBAR;

} // namespace

TMain_form::TMain_form(HelpSystem& help) : help_(help), form_(L"TMain_form", *this) {
    FormCreate();
}

void TMain_form::FormCreate() {
    form_.set_colour(kScrollBarColour);
}

void TMain_form::open_modally(WorkWindow which) {
    if (which == WorkWindow::Split)
        open_work_window<TForm1>(help_);
    else
        open_work_window<TForm2>(help_);
}

void TMain_form::quit() {
    ::PostQuitMessage(0);
}

void TMain_form::open_help(const std::string& topic) {
    open_help_at_topic(topic, help_);
}

void TMain_form::command(int id) {
    switch (id) {
    case MAIN_ChopaFile1:
        logic_.ChopaFile1Click();
        break;
    case MAIN_JoinFiles1:
        logic_.JoinFiles1Click();
        break;
    case MAIN_Quit1:
        logic_.Quit1Click();
        break;
    case MAIN_Help1:
        logic_.Help1Click();
        break;
    default:
        break;
    }
}

// Closing the main window in any way ends the program, as Quit does.
void TMain_form::close_requested() {
    quit();
}

} // namespace vorlith::win32
