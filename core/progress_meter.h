#pragma once

#include "core/procedure_window.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace vorlith {

// size_text: a byte count as the status lines show sizes, in the largest of K, M and G (powers of
// 1024) that it reaches, the remainder dropped: "0 K", "512 K", "1.4 M", "700 M", "2.0 G", "12 G".
// Below 10 of its unit it has one decimal, so that the figure still moves.
std::string size_text(std::int64_t bytes);

// duration_text: seconds as people read a time left, rounded up to steps that keep it from
// jumping: whole seconds below 10 s, 5 s below a minute, 10 s below 10 minutes, whole minutes
// below an hour, 5 minutes beyond: "8 s", "45 s", "3 min 20 s", "14 min", "1 h 5 min".
std::string duration_text(std::int64_t seconds);

// The rate of a long run and the time it has left, from the byte counts it reports and when. The
// rate is taken over the last few seconds, so that a moment's stall or burst moves it little; it
// is known once the run has been measured for a second, the time left once it has been measured
// for a few. Time spent waiting for the user is left out by starting the measurement again.
class ProgressMeter {
public:
    using Clock = std::chrono::steady_clock;

    // Measures from `start`, with nothing done yet.
    explicit ProgressMeter(Clock::time_point start);

    // sample: the run has done `bytes_done` at `at`. Cheap enough to be called after every
    // transfer: it keeps a sample a few times a second.
    void sample(Clock::time_point at, std::int64_t bytes_done);
    // restart: measures again from `at` (after a wait for the user), keeping the bytes done.
    void restart(Clock::time_point at);

    // bytes_per_second: the rate over the last seconds; nothing in the first second.
    std::optional<std::int64_t> bytes_per_second() const;
    // seconds_left: the time that the rest of `bytes_expected` takes at that rate; nothing while
    // the measurement has not settled, while nothing moves, and when the total is unknown (0) or
    // already reached.
    std::optional<std::int64_t> seconds_left(std::int64_t bytes_expected) const;

private:
    struct Sample {
        Clock::time_point at;
        std::int64_t bytes;
    };
    Clock::time_point since_;    // the start of this measurement
    Sample latest_;              // the last report
    std::deque<Sample> samples_; // at least kStep apart, none older than the window but the first
};

// The figures of a run at one moment, as texts, for the progress window and the command line's
// progress line alike.
struct ProgressTexts {
    std::optional<int> permille; // thousandths of the run done; nothing while the total is unknown
    std::string percent;         // "34 %"; empty while the total is unknown
    std::string part;            // the part at work, by its file name: "data.7 of 23", or "data.7"
    std::string amounts;         // "700 M bytes of 2.0 G bytes", or "700 M bytes"
    std::string rate;            // "85 M bytes per second"; empty in the first second
    std::string time_left;       // "15 s left"; empty until the estimate has settled
};

// progress_texts: the figures of `where` at the rate and time left that `meter` measures.
ProgressTexts progress_texts(const Progress& where, const ProgressMeter& meter);

} // namespace vorlith
