#pragma once

#include "forms/file_to_open.h"
#include "win32/help_system.h"
#include "win32/main_window.h"

#include <memory>
#include <optional>

namespace vorlith::win32 {

// start_up: the program's start-up, in this order: the application help file "Vorlith.hlp"; the
// main window, made from its layout (its creation handler runs); the application title "Vorlith";
// the main window shown in the middle of the screen, maximised for the show state 3, minimised for
// 7 and normally for any other. Gives the main window to the caller, who runs the event loop.
std::unique_ptr<MainWindow> start_up(int show_state, HelpSystem& help = native_help_system());

// run_program: the whole windowed program: start-up, events until the application is told to end,
// then the end (the main window goes, then the help system is told to quit). Returns the exit code.
// A `file` handed to the program opens its work window once the loop runs, over the main window.
int run_program(int show_state, const std::optional<FileToOpen>& file = std::nullopt);

} // namespace vorlith::win32
