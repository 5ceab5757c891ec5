/*
 * Picks the window and help file for a help request, then hands both to the given HelpSystem; the
 * closing request always uses the application's file.
 */
#include "win32/help_request.h"

#include "win32/application_settings.h"
#include "win32/form_window.h"

namespace vorlith::win32 {

void open_help_at_topic(const std::string& topic_id, HelpSystem& help) {
    HWND requester = ::GetActiveWindow();
    const FormWindow* form = FormWindow::of(requester);
    std::wstring file = form ? form->help_file() : std::wstring();
    // Also reached when no window is active, as FormWindow::of gives null for it; requester and
    // file change together.
    if (file.empty()) {
        requester = main_window();
        file = application_help_file();
        if (file.empty())
            return;
    }
    request_help_topic(
        [&](HelpCommand command, const std::string& data) { return help.help(requester, file, command, data); },
        topic_id);
}

void help_quit(HelpSystem& help) {
    const std::wstring& file = application_help_file();
    if (!file.empty())
        help.help(main_window(), file, HelpCommand::Quit, {});
}

} // namespace vorlith::win32
