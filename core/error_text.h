#pragma once

#include <string>

namespace vorlith {

// error_box_text: how an error that escaped a handler is shown: its message, with a full stop
// added when the message is not empty and its last character's code is above 46 (so "disk full"
// gains one; "failed.", "no!" and "(x)" do not).
inline std::string error_box_text(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > 46)
        return message + ".";
    return message;
}

} // namespace vorlith
