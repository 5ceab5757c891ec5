#include "forms/help_request_order.h"

namespace vorlith {

namespace {

constexpr std::size_t kMacroLimit = 255;

} // namespace

std::string jump_macro(const std::string& topic_id) {
    return ("JumpID(\"\",\"" + topic_id + "\")").substr(0, kMacroLimit);
}

void request_help_topic(const HelpCall& help, const std::string& topic_id) {
    if (help(HelpCommand::Contents, {}))
        help(HelpCommand::Macro, jump_macro(topic_id));
}

} // namespace vorlith
