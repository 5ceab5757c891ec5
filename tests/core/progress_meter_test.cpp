// The figures of a long run as people read them: sizes, times, the rate over the last seconds and
// the time left, on a clock that the test moves.
#include "core/progress_meter.h"

#include "core/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace std::chrono_literals;

namespace vorlith::testing {
namespace {

constexpr std::int64_t kMiB = std::int64_t{1} << 20;
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

struct TextCase {
    std::int64_t value;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.value << " -> " << c.text;
}

class SizeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SizeText, InTheLargestUnitReachedWithTheRemainderDropped) {
    EXPECT_EQ(size_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeText,
                         ::testing::Values(TextCase{0, "0 K"}, TextCase{1023, "0 K"}, TextCase{1024, "1 K"},
                                           TextCase{kMiB - 1, "1023 K"}, TextCase{kMiB, "1.0 M"},
                                           TextCase{kMiB * 3 / 2 - 1, "1.4 M"}, TextCase{10 * kMiB - 1, "9.9 M"},
                                           TextCase{10 * kMiB, "10 M"}, TextCase{700 * kMiB + kMiB / 2, "700 M"},
                                           TextCase{kGiB - 1, "1023 M"}, TextCase{kGiB, "1.0 G"},
                                           TextCase{2 * kGiB - 1, "1.9 G"}, TextCase{12 * kGiB + kGiB / 2, "12 G"},
                                           TextCase{-5, "0 K"}));

class DurationText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DurationText, RoundedUpToStepsThatGrowWithTheTime) {
    EXPECT_EQ(duration_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DurationText,
                         ::testing::Values(TextCase{0, "0 s"}, TextCase{8, "8 s"}, TextCase{9, "9 s"},
                                           TextCase{10, "10 s"}, TextCase{11, "15 s"}, TextCase{44, "45 s"},
                                           TextCase{56, "1 min"}, TextCase{61, "1 min 10 s"},
                                           TextCase{200, "3 min 20 s"}, TextCase{599, "10 min"},
                                           TextCase{601, "11 min"}, TextCase{3599, "1 h"}, TextCase{3601, "1 h 5 min"},
                                           TextCase{7200, "2 h"}));

// One report of a run: at `ms` after its start it has done `bytes`; `restart` marks a wait for the
// user that ended at that moment.
struct Report {
    int ms;
    std::int64_t bytes;
    bool restart = false;
};

// reports_at_rate: reports every 50 ms from `from_ms` to `to_ms`, starting at `bytes`, at
// `mib_per_second`.
std::vector<Report> reports_at_rate(int from_ms, int to_ms, std::int64_t bytes, std::int64_t mib_per_second) {
    std::vector<Report> reports;
    for (int ms = from_ms; ms <= to_ms; ms += 50)
        reports.push_back({ms, bytes + mib_per_second * kMiB * (ms - from_ms) / 1000});
    return reports;
}

std::vector<Report> operator+(std::vector<Report> a, const std::vector<Report>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct MeterCase {
    const char* name;
    std::vector<Report> reports;
    std::int64_t expected; // the run's total
    const char* rate;
    const char* time_left;
};

void PrintTo(const MeterCase& c, std::ostream* out) {
    *out << c.name;
}

const ProgressMeter::Clock::time_point kStart{};

// meter_after: a meter given `reports` in turn.
ProgressMeter meter_after(const std::vector<Report>& reports) {
    ProgressMeter meter(kStart);
    for (const Report& report : reports) {
        const auto at = kStart + std::chrono::milliseconds(report.ms);
        if (report.restart)
            meter.restart(at);
        meter.sample(at, report.bytes);
    }
    return meter;
}

class Meter : public ::testing::TestWithParam<MeterCase> {};

TEST_P(Meter, GivesTheRateAndTheTimeLeftOnceTheyHaveSettled) {
    const MeterCase& c = GetParam();
    const ProgressMeter meter = meter_after(c.reports);
    const std::string name = "/out/data.2";
    const ProgressTexts texts = progress_texts({name, c.reports.back().bytes, c.expected}, meter);
    EXPECT_EQ(texts.rate, c.rate);
    EXPECT_EQ(texts.time_left, c.time_left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Meter,
    ::testing::Values(
        MeterCase{"nothing_in_the_first_second", reports_at_rate(0, 950, 0, 100), kGiB, "", ""},
        MeterCase{"the_rate_after_a_second_the_time_left_not_yet", reports_at_rate(0, 1000, 0, 100), kGiB,
                  "100 M bytes per second", ""},
        // 300 MiB done of 1 GiB at 100 MiB a second: 7.24 s, shown as 8 s.
        MeterCase{"the_time_left_once_settled", reports_at_rate(0, 3000, 0, 100), kGiB, "100 M bytes per second",
                  "8 s left"},
        // Half a second without a byte after 6 s at 100 MiB/s: 450 MiB in the last 5 s.
        MeterCase{"a_stall_moves_the_rate_little",
                  reports_at_rate(0, 6000, 0, 100) + reports_at_rate(6050, 6500, 600 * kMiB, 0), 4 * kGiB,
                  "90 M bytes per second", "40 s left"},
        MeterCase{"the_rate_of_the_last_seconds",
                  reports_at_rate(0, 10000, 0, 10) + reports_at_rate(10050, 16000, 100 * kMiB + 5 * kMiB, 100),
                  4 * kGiB, "100 M bytes per second", "35 s left"},
        // 4 s at 100 MiB/s, then 30 s waiting for an answer: the wait is not measured, and the
        // rate and the time left need their second and their few seconds again.
        MeterCase{"a_wait_for_the_user_is_left_out",
                  reports_at_rate(0, 4000, 0, 100) + std::vector<Report>{{34000, 400 * kMiB, true}} +
                      reports_at_rate(34050, 34900, 400 * kMiB + 5 * kMiB, 100),
                  kGiB, "", ""},
        MeterCase{"after_the_wait_the_rate_of_the_work",
                  reports_at_rate(0, 4000, 0, 100) + std::vector<Report>{{34000, 400 * kMiB, true}} +
                      reports_at_rate(34050, 37000, 400 * kMiB + 5 * kMiB, 100),
                  2 * kGiB, "100 M bytes per second", "15 s left"},
        MeterCase{"no_time_left_without_a_total", reports_at_rate(0, 5000, 0, 100), 0, "100 M bytes per second", ""},
        MeterCase{"no_time_left_at_the_total", reports_at_rate(0, 5000, 0, 100), 500 * kMiB, "100 M bytes per second",
                  ""},
        MeterCase{"no_time_left_while_nothing_moves", reports_at_rate(0, 8000, 0, 0), kGiB, "0 K bytes per second",
                  ""}),
    [](const auto& info) { return info.param.name; });

// Bytes that arrive in bursts (50 MiB in one quarter second, none in the next, 100 MiB/s on the
// whole), as the figures are refreshed a few times a second: the rate stays near 100 MiB/s, exactly
// that once the last seconds are all measured, and the time left counts down without going back
// to a figure it has left.
TEST(MeterInBursts, KeepsTheFiguresSteady) {
    ProgressMeter meter(kStart);
    std::int64_t bytes = 0;
    std::vector<std::string> shown_left;
    for (int quarter = 1; quarter <= 80; ++quarter) {
        if (quarter % 2 == 1)
            bytes += 50 * kMiB;
        meter.sample(kStart + std::chrono::milliseconds(250 * quarter), bytes);
        if (const auto rate = meter.bytes_per_second()) {
            EXPECT_GE(*rate, 80 * kMiB) << "quarter " << quarter;
            EXPECT_LE(*rate, 125 * kMiB) << "quarter " << quarter;
            if (quarter >= 20) {
                EXPECT_EQ(*rate, 100 * kMiB) << "quarter " << quarter;
            }
        }
        const auto left = meter.seconds_left(10 * kGiB);
        if (left && (shown_left.empty() || shown_left.back() != duration_text(*left))) {
            EXPECT_EQ(std::count(shown_left.begin(), shown_left.end(), duration_text(*left)), 0)
                << duration_text(*left) << " again at quarter " << quarter;
            shown_left.push_back(duration_text(*left));
        }
    }
    EXPECT_GE(shown_left.size(), 2u);
}

struct PartCase {
    std::int32_t number, expected;
    const char* text;
};

void PrintTo(const PartCase& c, std::ostream* out) {
    *out << c.text;
}

class PartText : public ::testing::TestWithParam<PartCase> {};

TEST_P(PartText, NamesThePartByItsFileNameAndTheCountWhenKnown) {
    const std::string name = kNativePathStyle == PathStyle::Windows ? "D:\\out\\data.7" : "/out/data.7";
    const ProgressTexts texts =
        progress_texts({name, 0, 0, GetParam().number, GetParam().expected}, ProgressMeter(kStart));
    EXPECT_EQ(texts.part, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartText,
                         ::testing::Values(PartCase{7, 23, "data.7 of 23"}, PartCase{7, 7, "data.7 of 7"},
                                           PartCase{7, 0, "data.7"}, PartCase{0, 23, "data.7"},
                                           // an input that grew while it was split: no count that is wrong
                                           PartCase{8, 7, "data.7"}));

TEST(ProgressTexts, ThePercentAndTheAmountsOfDoneAndTotal) {
    const std::string name = "data.1";
    const ProgressMeter meter(kStart);
    ProgressTexts texts = progress_texts({name, 700 * kMiB, 2 * kGiB}, meter);
    EXPECT_EQ(texts.permille, 341);
    EXPECT_EQ(texts.percent, "34 %");
    EXPECT_EQ(texts.amounts, "700 M bytes of 2.0 G bytes");

    texts = progress_texts({name, 3 * kGiB, 2 * kGiB}, meter);
    EXPECT_EQ(texts.permille, 1000) << "a file that grew fills the bar, no more";
    EXPECT_EQ(texts.percent, "100 %");

    texts = progress_texts({name, 512 * 1024, 0}, meter);
    EXPECT_EQ(texts.permille, std::nullopt);
    EXPECT_EQ(texts.percent, "");
    EXPECT_EQ(texts.amounts, "512 K bytes");
}

} // namespace
} // namespace vorlith::testing
