#pragma once

#include "forms/work_window_view.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vorlith {

// A run's status lines on their way to the window's status log. A split into a hundred thousand
// parts makes a line a part, and a text box that takes each on its own pays for a new layout, a
// scroll and (while the progress window lets the window system in) a repaint a line: the run would
// take many times as long as the copying. So the lines are gathered and handed to the window
// together, at most every `interval`; the text in the end is the same, line for line. Anything
// that lets the user look (a notice, a failure prompt, the end of the run) takes the waiting lines
// first, so none is missing when it matters.
class BatchedStatusLog {
public:
    using Clock = std::chrono::steady_clock;

    BatchedStatusLog(WorkWindowView& window, std::chrono::milliseconds interval,
                     std::function<Clock::time_point()> now = Clock::now);

    // clear: the waiting lines go, and the window's status log is emptied at once.
    void clear();
    // append: `line` waits for the next hand-over, which happens now when `interval` has passed
    // since the last one.
    void append(const std::string& line);
    // hand_over_if_due: the waiting lines go to the window when `interval` has passed since the
    // last hand-over, so that a long quiet stretch of a run (a large part) shows the lines before it.
    void hand_over_if_due();
    // hand_over: the waiting lines go to the window now.
    void hand_over();

private:
    WorkWindowView& window_;
    std::chrono::milliseconds interval_;
    std::function<Clock::time_point()> now_;
    Clock::time_point handed_over_at_;
    std::vector<std::string> waiting_;
};

} // namespace vorlith
