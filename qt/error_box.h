#pragma once

#include <string>

namespace vorlith {

// show_error_box: how an error that escaped a handler is shown: a modal system box with the
// application title as caption, a stop icon, one OK button and the error's message (with the full
// stop of error_box_text). The previously active window is active again afterwards.
void show_error_box(const std::string& message);

} // namespace vorlith
