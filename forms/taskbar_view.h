#pragma once

#include <optional>
#include <string>

namespace vorlith {

// What a notification says of a long run that has ended.
struct RunEndNote {
    bool failed = false; // it stopped on a failure or an error, or its result may be wrong
    std::string summary; // "Split finished: movie.avi"
    std::string body;    // the run's last status line
};

// The program outside its windows while a work window runs a long run: the progress on its taskbar
// button (Windows) or its launcher entry (Linux, which docks and task managers show), and a word
// when a run ends while none of its windows is active. Each window library implements it for its
// work windows; it shows nothing where the desktop offers none of it.
class TaskbarView {
public:
    virtual ~TaskbarView() = default;
    // show_progress: the run has done `permille` thousandths; nothing: its total is unknown.
    virtual void show_progress(std::optional<int> permille) = 0;
    // show_paused: the run waits for the answer to a notice or a failure prompt.
    virtual void show_paused() = 0;
    // show_failed: the run stopped on a failure; shown until the next clear().
    virtual void show_failed() = 0;
    // clear: nothing shown.
    virtual void clear() = 0;
    // announce_end: a long run has ended. While no window of the program is active, the window
    // library says so (the taskbar button flashes, or a desktop notification); else nothing.
    virtual void announce_end(const RunEndNote& note) = 0;
};

// no_taskbar: a taskbar that shows nothing, for window libraries without one.
TaskbarView& no_taskbar();

} // namespace vorlith
