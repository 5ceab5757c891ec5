/*
 * Holds the program-wide title, help file and main window in one object behind plain setters and
 * getters.
 */
#include "win32/application_settings.h"

namespace vorlith::win32 {

namespace {

struct Settings {
    std::wstring title;
    std::wstring help_file;
    HWND main_window = nullptr;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
Settings& settings() {
    static Settings settings;
    return settings;
}

} // namespace

void set_application_title(const std::wstring& title) {
    settings().title = title;
}

const std::wstring& application_title() {
    return settings().title;
}

void set_application_help_file(const std::wstring& name) {
    settings().help_file = name;
}

const std::wstring& application_help_file() {
    return settings().help_file;
}

void set_main_window(HWND window) {
    settings().main_window = window;
}

HWND main_window() {
    return settings().main_window;
}

} // namespace vorlith::win32
