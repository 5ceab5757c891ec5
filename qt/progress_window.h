#pragma once

#include "forms/progress_view.h"

#include <functional>
#include <memory>

class QWidget;

namespace vorlith {

// open_progress_window: the progress window of a long run over `work_window`, not yet shown: the
// run's name as caption (the application title while it has none), the part at work, a bar named
// "Progress", the bytes done of the total, the rate and the time left, and a Cancel button. Once
// shown it blocks input to every other window of the program. Cancel, Esc and its close box call
// `cancel`; the window itself stays until the object goes, when the run ends.
std::unique_ptr<ProgressView> open_progress_window(QWidget* work_window, std::function<void()> cancel);

} // namespace vorlith
