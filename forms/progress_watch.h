#pragma once

#include "core/procedure_window.h"
#include "forms/progress_view.h"
#include "forms/work_window_view.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace vorlith {

// progress_figures: what the progress window shows for `where`, at `bytes_per_second`.
ProgressFigures progress_figures(const Progress& where, std::int64_t bytes_per_second);

// Keeps a long run from looking dead. Once the run has gone on for `show_after`, the progress
// window of the work window shows the part at work, a bar of the bytes done and the rate, new
// figures at most every 250 ms. While nothing is shown, an answered notice or failure prompt
// starts that time again, so that time spent waiting for the user does not bring the window up.
// After a transfer the window system may serve the progress window, and nothing else: with new
// figures, and otherwise at most every 50 ms. When the
// user gives the run up there, the next transfer abandons it, as Abort at a failure prompt would.
// The progress window goes when this object goes.
class ProgressWatch {
public:
    using Clock = std::chrono::steady_clock;

    ProgressWatch(WorkWindowView& window, std::chrono::milliseconds show_after = std::chrono::seconds(1),
                  std::function<Clock::time_point()> now = Clock::now);

    // after_question: a notice or failure prompt of the run has been answered.
    void after_question();
    // progress: called after every transfer; false once the user has given the run up.
    bool progress(const Progress& where);

private:
    WorkWindowView& window_;
    std::chrono::milliseconds show_after_;
    std::function<Clock::time_point()> now_;
    Clock::time_point running_since_; // the start, or the last answer while nothing is shown
    Clock::time_point refreshed_at_;  // when the progress window last got new figures
    Clock::time_point served_at_;     // when the window system last served it
    std::int64_t bytes_at_refresh_ = 0;
    bool cancelled_ = false;
    std::unique_ptr<ProgressView> shown_;
};

} // namespace vorlith
