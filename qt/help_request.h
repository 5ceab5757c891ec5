#pragma once

#include "qt/help_system.h"

#include <QString>

namespace vorlith {

// The name of the property that holds a help file name: on a window, set by its stored layout;
// on the application object, set once at start-up.
inline constexpr char kHelpFileProperty[] = "helpFile";

// set_application_help_file: the help file that a request falls back on and that the quit
// command names.
void set_application_help_file(const QString& name);
QString application_help_file();

// open_help_at_topic: asks the help system to show the help file at the topic `topic_id`. The
// request is made in the name of the active window with its own help file; failing that, in the
// main window's name (the application's when there is none) with the application help file; failing that, nothing is
// asked. The file is opened at its contents first, and only if that succeeded the macro JumpID("","<topic_id>") (at
// most 255 characters) shows the topic. Nothing is reported, whatever the outcome.
void open_help_at_topic(const QString& topic_id, HelpSystem& help = native_help_system());

// help_quit: tells the help system that the program no longer needs help, when the application
// help file is set. Sent once, as the application object goes.
void help_quit(HelpSystem& help = native_help_system());

} // namespace vorlith
