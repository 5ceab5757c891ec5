#pragma once

#include <exception>
#include <string>

namespace vorlith::win32 {

// show_error_box: how an error that escaped a handler is shown: the system's message box with the
// application title as caption, a stop icon, one OK button and the error's message (with the full
// stop of error_box_text). The window that was active is active again afterwards.
void show_error_box(const std::string& message);

// guarded: runs `handler` as the window library runs an event's handler: an error that escapes it
// abandons the rest of it and goes to the error box, and the program goes on.
template <class Handler> void guarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        show_error_box(error.what());
    } catch (...) {
        show_error_box({});
    }
}

} // namespace vorlith::win32
