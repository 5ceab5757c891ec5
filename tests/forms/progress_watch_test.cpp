#include "forms/progress_watch.h"

#include "core/join_procedure.h"
#include "core/split_procedure.h"
#include "forms/work_window_run.h"
#include "tests/core/temp_dir.h"
#include "tests/forms/recording_form.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;

namespace vorlith::testing {
namespace {

constexpr std::int64_t kMiB = 1 << 20;

// The progress window's figures: the caption, the part, the bar, the amounts, and the rate with
// the time left joined once each is known.
struct FiguresCase {
    const char* name;
    std::int64_t done, expected;
    int measured_ms; // how long the meter has measured the run, at an even rate up to `done`
    std::optional<int> bar_permille;
    std::string amounts;
    std::string pace;
};

void PrintTo(const FiguresCase& c, std::ostream* out) {
    *out << c.name;
}

class Figures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(Figures, ShowTheRunThePartTheBarTheAmountsAndThePace) {
    const FiguresCase& c = GetParam();
    const ProgressWatch::Clock::time_point start{};
    ProgressMeter meter(start);
    for (int ms = 50; ms <= c.measured_ms; ms += 50)
        meter.sample(start + std::chrono::milliseconds(ms), c.done * ms / c.measured_ms);
    const std::string part = native_name("/out/big.3");
    const ProgressFigures shown = progress_figures("Splitting big.bin", {part, c.done, c.expected, 3, 12}, meter);
    EXPECT_EQ(shown.title, "Splitting big.bin");
    EXPECT_EQ(shown.part, "big.3 of 12");
    EXPECT_EQ(shown.bar_permille, c.bar_permille);
    EXPECT_EQ(shown.amounts, c.amounts);
    EXPECT_EQ(shown.pace, c.pace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Figures,
    ::testing::Values(FiguresCase{"first_second", 2 * kMiB, 8 * kMiB, 950, 250, "2.0 M bytes of 8.0 M bytes", ""},
                      FiguresCase{"the_rate", 2 * kMiB, 8 * kMiB, 2000, 250, "2.0 M bytes of 8.0 M bytes",
                                  "1.0 M bytes per second"},
                      FiguresCase{"the_rate_and_the_time_left", 300 * kMiB, 1024 * kMiB, 3000, 292,
                                  "300 M bytes of 1.0 G bytes", "100 M bytes per second, 8 s left"},
                      FiguresCase{"unknown_total_no_bar", 300 * kMiB, 0, 3000, std::nullopt, "300 M bytes",
                                  "100 M bytes per second"}),
    [](const auto& info) { return info.param.name; });

// A progress watch over a recording window, on a clock that the test moves.
struct Watched {
    RecordingWorkWindow window;
    ProgressWatch::Clock::time_point now{};
    ProgressWatch watch{window, "Joining big.bin", 1000ms, [this] { return now; }};
    std::string part = "big.1";

    bool progress(std::chrono::milliseconds at, std::int64_t done) {
        now = ProgressWatch::Clock::time_point{} + at;
        return watch.progress({part, done, 8 * kMiB, 1, 2});
    }
    std::vector<std::string> figures() const {
        std::vector<std::string> texts;
        for (const ProgressFigures& shown : window.figures)
            texts.push_back(shown.amounts + "; " + shown.pace);
        return texts;
    }
};

TEST(ProgressWatch, ShowsAfterASecondThenRefreshesEveryQuarterSecondWithTheRate) {
    Watched w;
    EXPECT_TRUE(w.progress(999ms, kMiB));
    EXPECT_EQ(w.window.progress_windows, 0);
    EXPECT_EQ(w.window.serves, 0);

    EXPECT_TRUE(w.progress(1000ms, 2 * kMiB));
    EXPECT_TRUE(w.progress(1249ms, 3 * kMiB));
    EXPECT_TRUE(w.progress(1250ms, 3 * kMiB));
    EXPECT_TRUE(w.progress(1750ms, 5 * kMiB));

    EXPECT_EQ(w.window.progress_windows, 1);
    // The rate is measured from the start of the run: 2 MiB in 1 s, 3 MiB in 1.25 s, 5 MiB in 1.75 s,
    // each figure with its remainder dropped.
    EXPECT_EQ(w.figures(), (std::vector<std::string>{"2.0 M bytes of 8.0 M bytes; 2.0 M bytes per second",
                                                     "3.0 M bytes of 8.0 M bytes; 2.3 M bytes per second",
                                                     "5.0 M bytes of 8.0 M bytes; 2.8 M bytes per second"}));
    EXPECT_EQ(w.window.figures.back().bar_permille, 625);
    EXPECT_EQ(w.window.figures.back().part, "big.1 of 2");
    EXPECT_EQ(w.window.figures.back().title, "Joining big.bin");
    // Once shown, the window is served with every refresh, and in between at most every 50 ms.
    EXPECT_EQ(w.window.serves, 4);
}

// A run of many small parts reports a transfer every few microseconds: the window system looks in
// at most every 50 ms, not a transfer at a time.
TEST(ProgressWatch, ServesTheWindowAtMostEvery50MillisecondsBetweenRefreshes) {
    Watched w;
    EXPECT_TRUE(w.progress(1000ms, kMiB));
    EXPECT_EQ(w.window.serves, 1);
    for (auto at = 1001ms; at < 1050ms; ++at)
        EXPECT_TRUE(w.progress(at, kMiB));
    EXPECT_EQ(w.window.serves, 1);
    EXPECT_TRUE(w.progress(1050ms, kMiB));
    EXPECT_TRUE(w.progress(1099ms, kMiB));
    EXPECT_EQ(w.window.serves, 2);
    EXPECT_TRUE(w.progress(1100ms, kMiB));
    EXPECT_EQ(w.window.serves, 3);
    EXPECT_EQ(w.figures().size(), 1u);
}

TEST(ProgressWatch, AnAnswerStartsTheTimeAgainWhileNothingIsShown) {
    Watched w;
    w.now += 900ms;
    w.watch.after_question();
    EXPECT_TRUE(w.progress(1899ms, kMiB));
    EXPECT_EQ(w.window.progress_windows, 0);
    EXPECT_TRUE(w.progress(1900ms, kMiB));
    EXPECT_EQ(w.window.progress_windows, 1);

    // Once the window is shown, answers change nothing.
    w.watch.after_question();
    EXPECT_TRUE(w.progress(2150ms, 2 * kMiB));
    EXPECT_EQ(w.figures().size(), 2u);
}

TEST(ProgressWatch, CancelGivesTheRunUpFromTheNextTransferOn) {
    Watched w;
    w.window.serves_before_cancel = 2;
    EXPECT_TRUE(w.progress(1000ms, kMiB));
    EXPECT_FALSE(w.progress(1050ms, kMiB));
    EXPECT_FALSE(w.progress(1051ms, kMiB));
    EXPECT_EQ(w.window.progress_windows, 1);
}

// Cancel gives the run up with a line naming the file left incomplete: the part of a split.
TEST(ProgressWatch, CancelEndsASplitWithALineForThePartLeftIncomplete) {
    TempDir dir;
    const std::string bytes = pattern_bytes(5 * kMiB);
    write_file(dir / "big.bin", bytes);
    RecordingWorkWindow window;
    window.serves_before_cancel = 1;

    Outcome outcome;
    {
        WorkWindowRun run(window, kSplitPromptSuffix, 0ms);
        outcome = run_split(run, {dir / "big.bin", dir / "big.zip", "1024"});
    }

    EXPECT_EQ(outcome, Outcome::Abandoned);
    EXPECT_EQ(window.lines,
              (std::vector<std::string>{"Copying 5120 K bytes...",
                                        "Cancelled: " + (dir / "big.1") + " is incomplete (1024 K bytes written)."}));
    ASSERT_EQ(window.figures.size(), 1u);
    EXPECT_EQ(window.figures[0].part, "big.1 of 6");
    EXPECT_EQ(window.figures[0].amounts, "1.0 M bytes of 5.0 M bytes");
    EXPECT_EQ(read_file(dir / "big.1"), bytes.substr(0, kMiB));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir / "big.2")));
}

// ... and the output of a join, with all that it holds.
TEST(ProgressWatch, CancelEndsAJoinWithALineForTheOutputLeftIncomplete) {
    TempDir dir;
    write_file(dir / "set.1", pattern_bytes(kMiB));
    write_file(dir / "set.2", pattern_bytes(3 * kMiB, 2));
    RecordingWorkWindow window;
    window.serves_before_cancel = 2;
    // A clock on which every look takes 50 ms, so that the window is served after every transfer.
    ProgressWatch::Clock::time_point now{};
    const auto slow_clock = [&now] { return now += 50ms; };

    Outcome outcome;
    {
        WorkWindowRun run(window, kJoinPromptSuffix, 0ms, slow_clock);
        outcome = run_join(run, {dir / "set.1", dir / "out.bin"});
    }

    EXPECT_EQ(outcome, Outcome::Abandoned);
    EXPECT_EQ(window.lines,
              (std::vector<std::string>{"Writing file: " + (dir / "out.bin"),
                                        "File part: " + (dir / "set.1") + " read (1024 K bytes).",
                                        "Cancelled: " + (dir / "out.bin") + " is incomplete (2048 K bytes written)."}));
    EXPECT_EQ(read_file(dir / "out.bin").size(), 2 * kMiB);
}

} // namespace
} // namespace vorlith::testing
