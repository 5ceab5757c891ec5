#pragma once

#include "forms/file_to_open.h"
#include "qt/help_system.h"
#include "qt/main_window.h"

#include <memory>
#include <optional>

namespace vorlith {

// start_up: the program's start-up once the application object exists, in this order: the
// application help file "Vorlith.hlp"; the main window, made from its layout (its creation
// handler runs); the application title "Vorlith"; the main window shown in the middle of the
// screen. With a `file`, its work window opens with it as soon as the event loop runs, over the
// main window. Gives the main window to the caller, who runs the event loop.
std::unique_ptr<MainWindow> start_up(HelpSystem& help = native_help_system(),
                                     const std::optional<FileToOpen>& file = std::nullopt);

// start_arguments: what the program's arguments ask for (see read_start_arguments), read from
// `argv` once the application object has taken out the options that are its own; names are
// decoded from the system's encoding of file names to UTF-8.
StartArguments start_arguments(int argc, char** argv);

// run_program: the whole windowed program: the arguments read ("--help" and "--version" are
// answered on the standard output with the exit code 0, without a display; not understood, the
// usage goes to the error output and the exit code is 2 before any window shows), start-up, events until the
// application is told to end, then the end (the main window goes, then the application object,
// which tells the help system to quit). Returns the exit code.
int run_program(int argc, char** argv);

} // namespace vorlith
