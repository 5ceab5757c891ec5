/*
 * Turns byte counts and times into the texts of a progress display. The meter keeps a short queue
 * of samples besides the latest report: the rate is the slope from the oldest kept sample to that
 * report, and the time left divides the remaining bytes by the rate. progress_texts() joins the
 * figures and leaves out those not yet known. Times come in as arguments; no clock is read here.
 */
#include "core/progress_meter.h"

#include "core/names.h"

#include <algorithm>

namespace vorlith {

namespace {

using namespace std::chrono_literals;

constexpr auto kStep = 250ms;        // samples kept at most this often
constexpr auto kWindow = 5s;         // the rate is taken over this much of the latest time
constexpr auto kRateKnownAfter = 1s; // no rate before the run has been measured this long
constexpr auto kSettledAfter = 3s;   // no time left before this
constexpr std::int64_t kMiB = std::int64_t{1} << 20;
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// round_up: `value` rounded up to a multiple of `step`.
std::int64_t round_up(std::int64_t value, std::int64_t step) {
    // 61 with step 10 gives 70 / 10 * 10 = 70, while 60 stays 60.
    return (value + step - 1) / step * step;
}

} // namespace

std::string size_text(std::int64_t bytes) {
    bytes = std::max<std::int64_t>(bytes, 0);
    if (bytes < kMiB)
        return std::to_string(k_figure(bytes)) + " K";
    const std::int64_t unit = bytes < kGiB ? kMiB : kGiB;
    const char* const letter = unit == kMiB ? " M" : " G";
    const std::int64_t whole = bytes / unit;
    if (whole >= 10)
        return std::to_string(whole) + letter;
    // The decimal is cut, not rounded: 1500000 bytes are 1 MiB and 451424 over, and 4514240 /
    // 1048576 is 4, so "1.4 M".
    return std::to_string(whole) + "." + std::to_string(bytes % unit * 10 / unit) + letter;
}

std::string duration_text(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    if (seconds >= 3600)
        seconds = round_up(seconds, 300);
    else if (seconds >= 600)
        seconds = round_up(seconds, 60);
    else if (seconds >= 60)
        seconds = round_up(seconds, 10);
    else if (seconds >= 10)
        seconds = round_up(seconds, 5);
    // Split only after rounding, which can carry into the next unit: 3599 has become 3600 and
    // shows as "1 h".
    const std::int64_t hours = seconds / 3600, minutes = seconds % 3600 / 60, rest = seconds % 60;
    if (hours > 0)
        return std::to_string(hours) + " h" + (minutes > 0 ? " " + std::to_string(minutes) + " min" : "");
    if (minutes > 0)
        return std::to_string(minutes) + " min" + (rest > 0 ? " " + std::to_string(rest) + " s" : "");
    return std::to_string(rest) + " s";
}

// Members are initialized in declaration order, so latest_ is set before samples_ copies it.
ProgressMeter::ProgressMeter(Clock::time_point start) : since_(start), latest_{start, 0}, samples_{latest_} {}

void ProgressMeter::sample(Clock::time_point at, std::int64_t bytes_done) {
    latest_ = {at, bytes_done};
    // samples_ is never empty here: the constructor and restart() each put one sample in, and the
    // trimming below leaves at least two.
    if (at - samples_.back().at < kStep)
        return;
    samples_.push_back(latest_);
    // The oldest sample kept is the last one at or before the start of the window.
    while (samples_.size() > 2 && samples_[1].at <= at - kWindow)
        samples_.pop_front();
}

void ProgressMeter::restart(Clock::time_point at) {
    since_ = at;
    // The bytes stay and the time moves, so the new base sample counts neither the wait nor
    // earlier bytes.
    latest_.at = at;
    samples_.assign(1, latest_);
}

std::optional<std::int64_t> ProgressMeter::bytes_per_second() const {
    if (latest_.at - since_ < kRateKnownAfter)
        return std::nullopt;
    const Sample& from = samples_.front();
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(latest_.at - from.at).count();
    if (span <= 0)
        return std::nullopt;
    return (latest_.bytes - from.bytes) * 1000 / span;
}

std::optional<std::int64_t> ProgressMeter::seconds_left(std::int64_t bytes_expected) const {
    if (bytes_expected <= 0 || latest_.bytes >= bytes_expected || latest_.at - since_ < kSettledAfter)
        return std::nullopt;
    const auto rate = bytes_per_second();
    if (!rate || *rate <= 0)
        return std::nullopt;
    // Rounded up: 1001 bytes left at 500 a second give 1500 / 500 = 3 s.
    return (bytes_expected - latest_.bytes + *rate - 1) / *rate;
}

ProgressTexts progress_texts(const Progress& where, const ProgressMeter& meter) {
    ProgressTexts texts;
    texts.part = file_name_of(where.file_name);
    if (where.part_number > 0 && where.parts_expected >= where.part_number)
        texts.part += " of " + std::to_string(where.parts_expected);
    texts.amounts = size_text(where.bytes_done) + " bytes";
    if (where.bytes_expected > 0) {
        // More bytes than expected still show as 1000 permille.
        const std::int64_t done = std::min(where.bytes_done, where.bytes_expected);
        texts.permille = static_cast<int>(done * 1000 / where.bytes_expected);
        texts.percent = std::to_string(*texts.permille / 10) + " %";
        texts.amounts += " of " + size_text(where.bytes_expected) + " bytes";
    }
    if (const auto rate = meter.bytes_per_second())
        texts.rate = size_text(*rate) + " bytes per second";
    if (const auto left = meter.seconds_left(where.bytes_expected))
        texts.time_left = duration_text(*left) + " left";
    return texts;
}

} // namespace vorlith
