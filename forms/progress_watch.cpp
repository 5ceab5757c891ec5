#include "forms/progress_watch.h"

namespace vorlith {

namespace {

constexpr std::chrono::milliseconds kRefresh(250);
// How often the window system gets the progress window served between transfers: often enough
// for Cancel to answer at once, rarely enough that a run of many small parts does not pay for it
// a part at a time (under Wine, each look costs a round trip to its server).
constexpr std::chrono::milliseconds kServe(50);

} // namespace

ProgressFigures progress_figures(const std::string& title, const Progress& where, const ProgressMeter& meter) {
    const ProgressTexts texts = progress_texts(where, meter);
    std::string pace = texts.rate;
    if (!texts.time_left.empty())
        pace += ", " + texts.time_left;
    return {title, texts.part, texts.permille, texts.amounts, pace};
}

ProgressWatch::ProgressWatch(WorkWindowView& window, std::string title, std::chrono::milliseconds show_after,
                             std::function<Clock::time_point()> now)
    : window_(window), taskbar_(window.taskbar()), title_(std::move(title)), show_after_(show_after),
      now_(std::move(now)), running_since_(now_()), meter_(running_since_) {
    // What an earlier run left there (its failure) goes as this one starts.
    taskbar_.clear();
}

ProgressWatch::~ProgressWatch() {
    if (shown_ && !ended_)
        taskbar_.clear();
}

void ProgressWatch::before_question() {
    if (shown_)
        taskbar_.show_paused();
}

void ProgressWatch::after_question() {
    const Clock::time_point now = now_();
    meter_.restart(now);
    if (!shown_)
        running_since_ = now;
    else
        taskbar_.show_progress(permille_);
}

bool ProgressWatch::progress(const Progress& where) {
    const Clock::time_point now = now_();
    meter_.sample(now, where.bytes_done);
    if (!shown_) {
        if (now - running_since_ < show_after_)
            return true;
        shown_ = window_.open_progress([this] { cancelled_ = true; });
        refresh(where, now);
        taskbar_.show_progress(permille_);
    } else if (now - refreshed_at_ >= kRefresh) {
        const std::optional<int> before = permille_;
        refresh(where, now);
        if (permille_ != before)
            taskbar_.show_progress(permille_);
    } else if (now - served_at_ < kServe) {
        return !cancelled_;
    }
    shown_->serve();
    served_at_ = now;
    return !cancelled_;
}

void ProgressWatch::refresh(const Progress& where, Clock::time_point now) {
    const ProgressFigures figures = progress_figures(title_, where, meter_);
    shown_->show_figures(figures);
    permille_ = figures.bar_permille;
    refreshed_at_ = now;
}

void ProgressWatch::ended(const RunEndNote& note) {
    ended_ = true;
    if (!shown_)
        return;
    if (note.failed && !cancelled_)
        taskbar_.show_failed();
    else
        taskbar_.clear();
    if (!cancelled_)
        taskbar_.announce_end(note);
}

} // namespace vorlith
