#include "forms/progress_watch.h"

#include "core/names.h"

#include <algorithm>
#include <string>

namespace vorlith {

namespace {

constexpr std::chrono::milliseconds kRefresh(250);
// How often the window system gets the progress window served between transfers: often enough
// for Cancel to answer at once, rarely enough that a run of many small parts does not pay for it
// a part at a time (under Wine, each look costs a round trip to its server).
constexpr std::chrono::milliseconds kServe(50);
constexpr std::int64_t kBarSteps = 1000;

} // namespace

ProgressFigures progress_figures(const Progress& where, std::int64_t bytes_per_second) {
    ProgressFigures figures;
    figures.file_name = where.file_name;
    if (where.bytes_expected > 0)
        figures.bar_permille =
            static_cast<int>(std::min(where.bytes_done, where.bytes_expected) * kBarSteps / where.bytes_expected);
    // An input of unknown size (a pipe, say) has no total to show.
    figures.figures = std::to_string(k_figure(where.bytes_done)) +
                      (where.bytes_expected > 0 ? " of " + std::to_string(k_figure(where.bytes_expected)) : "") +
                      " K bytes, " + std::to_string(k_figure(bytes_per_second)) + " K bytes per second";
    return figures;
}

ProgressWatch::ProgressWatch(WorkWindowView& window, std::chrono::milliseconds show_after,
                             std::function<Clock::time_point()> now)
    : window_(window), show_after_(show_after), now_(std::move(now)), running_since_(now_()) {}

void ProgressWatch::after_question() {
    if (!shown_)
        running_since_ = now_();
}

bool ProgressWatch::progress(const Progress& where) {
    const Clock::time_point now = now_();
    if (!shown_) {
        if (now - running_since_ < show_after_)
            return true;
        shown_ = window_.open_progress([this] { cancelled_ = true; });
        shown_->show_figures(progress_figures(where, 0));
        refreshed_at_ = now;
        bytes_at_refresh_ = where.bytes_done;
    } else if (now - refreshed_at_ >= kRefresh) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - refreshed_at_).count();
        shown_->show_figures(progress_figures(where, (where.bytes_done - bytes_at_refresh_) * 1000 / ms));
        refreshed_at_ = now;
        bytes_at_refresh_ = where.bytes_done;
    } else if (now - served_at_ < kServe) {
        return !cancelled_;
    }
    shown_->serve();
    served_at_ = now;
    return !cancelled_;
}

} // namespace vorlith
