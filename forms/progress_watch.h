#pragma once

#include "core/procedure_window.h"
#include "core/progress_meter.h"
#include "forms/progress_view.h"
#include "forms/taskbar_view.h"
#include "forms/work_window_view.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlith {

// progress_figures: what the progress window titled `title` shows for `where`, at the rate and
// time left that `meter` has measured.
ProgressFigures progress_figures(const std::string& title, const Progress& where, const ProgressMeter& meter);

// Keeps a long run from looking dead. Once the run has gone on for `show_after`, the progress
// window of the work window shows, under the caption `title`, the part at work, a bar and the
// bytes done of the total, the rate over the last seconds and, once it has settled, the time left,
// new figures at most every 250 ms; the work window's taskbar shows the bar too, paused while a
// notice or failure prompt waits for its answer. While nothing is shown, an answered notice or
// failure prompt starts that time again, so that time spent waiting for the user does not bring
// the window up; the time spent waiting is never measured as part of the rate. After a transfer
// the window system may serve the progress window, and nothing else: with new figures, and
// otherwise at most every 50 ms. When the user gives the run up there, the next transfer abandons
// it, as Abort at a failure prompt would. The progress window goes when this object goes.
class ProgressWatch {
public:
    using Clock = std::chrono::steady_clock;

    ProgressWatch(WorkWindowView& window, std::string title = {},
                  std::chrono::milliseconds show_after = std::chrono::seconds(1),
                  std::function<Clock::time_point()> now = Clock::now);
    // A run that never said how it ended leaves nothing on the taskbar.
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    // before_question: a notice or failure prompt of the run is about to be shown.
    void before_question();
    // after_question: it has been answered.
    void after_question();
    // progress: called after every transfer; false once the user has given the run up.
    bool progress(const Progress& where);
    // ended: the run has ended, as `note` says. A run long enough to have shown its progress
    // leaves the taskbar clear, or showing the failure, and is announced to a user who is not
    // looking; one that the user gave up in the progress window just clears it.
    void ended(const RunEndNote& note);

private:
    void refresh(const Progress& where, Clock::time_point now);

    WorkWindowView& window_;
    TaskbarView& taskbar_;
    std::string title_;
    std::chrono::milliseconds show_after_;
    std::function<Clock::time_point()> now_;
    Clock::time_point running_since_; // the start, or the last answer while nothing is shown
    Clock::time_point refreshed_at_;  // when the progress window last got new figures
    Clock::time_point served_at_;     // when the window system last served it
    ProgressMeter meter_;
    std::optional<int> permille_; // on the taskbar
    bool cancelled_ = false;
    bool ended_ = false;
    std::unique_ptr<ProgressView> shown_;
};

} // namespace vorlith
