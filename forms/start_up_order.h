#pragma once

#include <string>

namespace vorlith {

// The application's settings, set once at start-up.
inline constexpr char kApplicationTitle[] = "Vorlith";
inline constexpr char kApplicationHelpFile[] = "Vorlith.hlp";

// The steps of start-up that the window library carries out, once the application object exists.
class StartUpView {
public:
    virtual ~StartUpView() = default;
    // set_application_help_file: the help file that a help request falls back on and that the
    // help quit at the end names.
    virtual void set_application_help_file(const std::string& name) = 0;
    // make_main_window: builds the main window from its layout, owned by the application; its
    // creation handler runs before this returns. Not shown yet.
    virtual void make_main_window() = 0;
    // set_application_title: the caption of every notice, failure prompt and error box from now on.
    virtual void set_application_title(const std::string& title) = 0;
    // show_main_window: shows the main window in the middle of the screen.
    virtual void show_main_window() = 0;
};

// start_up_in_order: the program's start-up, in this order: the application help file
// "Vorlith.hlp"; the main window; the application title "Vorlith", so that everything visible
// carries it from the start; the main window shown. The caller then runs the event loop.
void start_up_in_order(StartUpView& program);

} // namespace vorlith
