#pragma once

#include <functional>
#include <string>

namespace vorlith {

// The commands of the help function, numbered as the system's help function numbers them.
enum class HelpCommand : unsigned {
    Quit = 2,       // the program no longer needs help; data: none
    Contents = 3,   // open the file at its contents; data: none
    Macro = 0x0102, // run a help macro in the open file; data: the macro text
};

// One request to the help system for the file and window already chosen: `command` with `data`
// (the macro text of a Macro command, empty otherwise). True when the help system succeeded.
using HelpCall = std::function<bool(HelpCommand command, const std::string& data)>;

// jump_macro: the help macro that shows the topic `topic_id` in the open file,
// JumpID("","<topic_id>"), cut to at most 255 characters.
std::string jump_macro(const std::string& topic_id);

// request_help_topic: opens the help file at its contents and, only if that succeeded, shows the
// topic `topic_id` by jump_macro. The outcome is dropped: nothing is given back or reported.
void request_help_topic(const HelpCall& help, const std::string& topic_id);

} // namespace vorlith
