#pragma once

#include <functional>

namespace vorlith {

// on_end_signals: runs `end` from the event loop when the process is asked to end by the system
// (SIGTERM, SIGINT, SIGHUP), so that the program ends the way Quit ends it instead of being cut
// off in the middle of a window's life. Call once, after the application object exists.
void on_end_signals(std::function<void()> end);

} // namespace vorlith
