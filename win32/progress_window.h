#pragma once

#include "forms/progress_view.h"

#include <functional>
#include <memory>

#include <windows.h>

namespace vorlith::win32 {

// open_progress_window: the progress window of a long run over `work_window`, not yet shown: the
// run's name as caption (the application title while it has none), the part at work, a bar named
// "Progress" (moving without a total), the bytes done of the total, the rate and the time left,
// and a Cancel button. Once shown it takes input alone. Cancel, Esc and its close
// box call `cancel`; the window itself stays until the object goes, when the run ends. The
// application told to end while it serves counts as Cancel; the request is put back for the
// program's loops when the window goes. Raises std::runtime_error when it cannot be made.
std::unique_ptr<ProgressView> open_progress_window(HWND work_window, std::function<void()> cancel);

} // namespace vorlith::win32
