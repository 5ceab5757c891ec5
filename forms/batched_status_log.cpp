#include "forms/batched_status_log.h"

namespace vorlith {

BatchedStatusLog::BatchedStatusLog(WorkWindowView& window, std::chrono::milliseconds interval,
                                   std::function<Clock::time_point()> now)
    : window_(window), interval_(interval), now_(std::move(now)), handed_over_at_(now_()) {}

void BatchedStatusLog::clear() {
    waiting_.clear();
    window_.clear_log();
}

void BatchedStatusLog::append(const std::string& line) {
    waiting_.push_back(line);
    hand_over_if_due();
}

void BatchedStatusLog::hand_over_if_due() {
    if (!waiting_.empty() && now_() - handed_over_at_ >= interval_)
        hand_over();
}

void BatchedStatusLog::hand_over() {
    handed_over_at_ = now_();
    if (waiting_.empty())
        return;
    // Taken out first: should the window fail, the lines are not handed over a second time.
    const std::vector<std::string> lines = std::move(waiting_);
    waiting_.clear();
    window_.append_lines(lines);
}

} // namespace vorlith
