#pragma once

#include "win32/help_system.h"

#include <string>

namespace vorlith::win32 {

// open_help_at_topic: asks the help system to show the help file at the topic `topic_id`, in the
// order of request_help_topic. The request is made in the name of the active window with its own
// help file; failing that, in the main window's name with the application help file; failing that,
// nothing is asked. Nothing is reported, whatever the outcome.
void open_help_at_topic(const std::string& topic_id, HelpSystem& help);

// help_quit: tells the help system that the program no longer needs help, when the application
// help file is set. Sent once, as the program ends.
void help_quit(HelpSystem& help);

} // namespace vorlith::win32
