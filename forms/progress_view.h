#pragma once

#include <optional>
#include <string>

namespace vorlith {

// What the progress window of a long run shows at one moment.
struct ProgressFigures {
    std::string title;               // the window's caption, naming the run: "Splitting movie.avi"
    std::string part;                // the part at work: "data.7 of 23"
    std::optional<int> bar_permille; // thousandths of the run done; nothing while the total is unknown
    std::string amounts;             // "700 M bytes of 2.0 G bytes"
    std::string pace;                // "85 M bytes per second, 15 s left"; empty in the first second
};

// The progress window, as the progress watch drives it. The window library makes it through
// WorkWindowView::open_progress; it goes when this object goes.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // show_figures: shows `figures`; the first call also shows the window.
    virtual void show_figures(const ProgressFigures& figures) = 0;
    // serve: lets the window system repaint and serve the progress window (its Cancel among them)
    // and nothing else, then returns.
    virtual void serve() = 0;
};

} // namespace vorlith
