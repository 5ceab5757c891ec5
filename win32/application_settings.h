#pragma once

#include <string>

#include <windows.h>

namespace vorlith::win32 {

// What the application keeps for the whole program, set once at start-up.

// The application title: the caption of every notice, failure prompt, error box and progress window.
void set_application_title(const std::wstring& title);
const std::wstring& application_title();

// The application help file: the one a help request falls back on and the help quit names.
void set_application_help_file(const std::wstring& name);
const std::wstring& application_help_file();

// The main window: help requests made while no window of the program is active are made in its name.
void set_main_window(HWND window);
HWND main_window();

} // namespace vorlith::win32
