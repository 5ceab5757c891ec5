#pragma once

#include "core/procedure_window.h"
#include "core/progress_meter.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace vorlith {

// progress_line_text: a run's figures on one line: the percentage, the bytes done of the total,
// the rate, the time left and the part at work, those that are known, two blanks apart:
// "34 %  700 M bytes of 2.0 G bytes  85 M bytes per second  15 s left  data.7 of 23".
std::string progress_line_text(const ProgressTexts& texts);

// The command line's progress: one line that rewrites itself with the run's figures, at once and
// then at most every 250 ms, cut to the width of the terminal. It goes away (blanks over it, the
// cursor back at the start of the line) before anything else is written there and when this
// object goes, so that the lines written between its showings stay as they would be without it.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // `out`: where the line is drawn (standard error), flushed after each change; `width`: the
    // terminal's columns, 0 when unknown (the line is not cut); `flushed_first`: a stream whose
    // waiting lines are written out before each drawing (standard output).
    ProgressLine(std::ostream& out, std::size_t width, std::ostream* flushed_first = nullptr,
                 std::function<Clock::time_point()> now = Clock::now);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // report: the run has got to `where`.
    void report(const Progress& where);
    // clear: takes the line away, if it shows.
    void clear();
    // after_question: the run has waited for an answer, which is not measured as part of its rate.
    void after_question();

private:
    void draw(const std::string& text);

    std::ostream& out_;
    std::size_t width_;
    std::ostream* flushed_first_;
    std::function<Clock::time_point()> now_;
    ProgressMeter meter_;
    Clock::time_point drawn_at_;
    bool drawn_once_ = false;
    std::size_t shown_columns_ = 0; // of the line on the terminal now; 0: none
};

} // namespace vorlith
