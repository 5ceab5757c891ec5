#pragma once

#include "qt/help_system.h"
#include "qt/main_window.h"

#include <memory>

namespace vorlith {

// start_up: the program's start-up once the application object exists, in this order: the
// application help file "Vorlith.hlp"; the main window, made from its layout (its creation
// handler runs); the application title "Vorlith"; the main window shown in the middle of the
// screen. Gives the main window to the caller, who runs the event loop.
std::unique_ptr<MainWindow> start_up(HelpSystem& help = native_help_system());

// run_program: the whole windowed program: start-up, events until the application is told to end,
// then the end (the main window goes, then the application object, which tells the help system
// to quit). Command-line arguments are ignored. Returns the exit code.
int run_program(int argc, char** argv);

} // namespace vorlith
