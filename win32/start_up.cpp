/*
 * Runs the program from its first window to its exit code. run_program prepares COM and the common
 * controls, has start_up build and show the main window, and then stays in the message loop. The
 * order of the start-up steps is decided by start_up_in_order, which calls back into the view
 * defined here.
 */
#include "win32/start_up.h"

#include "forms/start_up_order.h"
#include "win32/accessible_role.h"
#include "win32/application_settings.h"
#include "win32/help_request.h"
#include "win32/message_loop.h"
#include "win32/window_text.h"

#include <commctrl.h>

namespace vorlith::win32 {

namespace {

// The steps of start-up on Windows: the help file, the title and the main window are the
// application's.
class Win32StartUp final : public StartUpView {
public:
    Win32StartUp(int show_state, HelpSystem& help) : show_state_(show_state), help_(help) {}

    void set_application_help_file(const std::string& name) override {
        win32::set_application_help_file(shown_text(name));
    }
    void make_main_window() override {
        main_form = std::make_unique<MainWindow>(help_);
        set_main_window(main_form->handle());
    }
    void set_application_title(const std::string& title) override { win32::set_application_title(shown_text(title)); }
    void show_main_window() override {
        switch (show_state_) {
        case SW_SHOWMAXIMIZED:
            main_form->show(SW_SHOWMAXIMIZED);
            break;
        case SW_SHOWMINNOACTIVE:
            main_form->show(SW_SHOWMINNOACTIVE);
            break;
        // Other states are shown normally, among them SW_HIDE (0) and SW_SHOWMINIMIZED (2).
        default:
            main_form->show(SW_SHOWNORMAL);
            break;
        }
    }

    std::unique_ptr<MainWindow> main_form;

private:
    int show_state_;
    HelpSystem& help_;
};

} // namespace

std::unique_ptr<MainWindow> start_up(int show_state, HelpSystem& help) {
    Win32StartUp program(show_state, help);
    start_up_in_order(program);
    // The window is moved out because the view that made it ends with this function.
    return std::move(program.main_form);
}

int run_program(int show_state, const std::optional<FileToOpen>& file) {
    // Declared first so that it is destroyed last, after the main window.
    const ComApartment com;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    {
        // The inner block destroys the main window before its handle is unregistered and the help
        // system is told to quit.
        const std::unique_ptr<MainWindow> main_form = start_up(show_state);
        if (file)
            main_form->open_file_later(*file);
        run_message_loop();
    }
    set_main_window(nullptr);
    help_quit(native_help_system());
    return 0;
}

} // namespace vorlith::win32
