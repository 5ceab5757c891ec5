// The command line's progress line, over strings in place of the terminal, on a clock that the test
// moves: what it draws, when, and that it is gone before every other line.
#include "cli/console_window.h"
#include "cli/progress_line.h"
#include "flush_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace std::chrono_literals;

namespace vorlith {
namespace {

constexpr std::int64_t kMiB = 1 << 20;

// name becomes part of the test's name, where GoogleTest takes letters, digits and underscores,
// hence first_second.
struct LineCase {
    const char* name;
    ProgressTexts texts;
    const char* line;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class LineText : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineText, PutsTheKnownFiguresInTheirOrder) {
    EXPECT_EQ(progress_line_text(GetParam().texts), GetParam().line);
}

// The part stands third in ProgressTexts but last in the line. Empty texts vanish together with
// their two separating blanks, and the leading number is not printed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineText,
    ::testing::Values(LineCase{"all",
                               {341, "34 %", "data.7 of 23", "700 M bytes of 2.0 G bytes", "85 M bytes per second",
                                "15 s left"},
                               "34 %  700 M bytes of 2.0 G bytes  85 M bytes per second  15 s left  data.7 of 23"},
                      LineCase{"first_second",
                               {12, "1 %", "data.1 of 23", "24 M bytes of 2.0 G bytes", "", ""},
                               "1 %  24 M bytes of 2.0 G bytes  data.1 of 23"},
                      LineCase{"unknown_total",
                               {std::nullopt, "", "data.3", "9.0 M bytes", "3.0 M bytes per second", ""},
                               "9.0 M bytes  3.0 M bytes per second  data.3"}),
    [](const auto& info) { return info.param.name; });

// A progress line on a string, on a clock that the test moves.
struct Drawn {
    std::ostringstream terminal, status;
    // The clock and both streams are declared before the line and so outlive it. That matters
    // because the line writes to the terminal once more when it is destroyed.
    ProgressLine::Clock::time_point now{};
    std::unique_ptr<ProgressLine> line;
    std::string part = "/big/data.2";

    // The clock function holds this object's address, so a Drawn must not be copied or moved. A
    // width of 0 means that lines are not cut.
    explicit Drawn(std::size_t width = 0)
        : line(std::make_unique<ProgressLine>(terminal, width, &status, [this] { return now; })) {}
    // The time is counted from the clock's zero, not from the last report, so a test passes rising
    // values. An expected size of 0 stands for an unknown total.
    void report(std::chrono::milliseconds at, std::int64_t done, std::int64_t expected = 4 * kMiB) {
        now = ProgressLine::Clock::time_point{} + at;
        line->report({part, done, expected, 2, 4});
    }
};

TEST(ProgressLine, DrawsAtOnceThenAtMostEveryQuarterSecondOverWhatItDrewBefore) {
    Drawn d;
    d.report(100ms, kMiB);
    EXPECT_EQ(d.terminal.str(), "\r25 %  1.0 M bytes of 4.0 M bytes  data.2 of 4");
    // 249 ms after the first drawing, one short of the quarter second, so the terminal stays as it
    // was.
    d.report(349ms, 2 * kMiB);
    EXPECT_EQ(d.terminal.str(), "\r25 %  1.0 M bytes of 4.0 M bytes  data.2 of 4");
    d.terminal.str("");
    // The rate counts from the clock's zero, where the line was made: 3 MiB in 1.35 s is 2.22,
    // shown as 2.2. At 1600 ms it is 1.875, shown as 1.8, so it is cut and not rounded.
    d.report(1350ms, 3 * kMiB);
    EXPECT_EQ(d.terminal.str(), "\r75 %  3.0 M bytes of 4.0 M bytes  2.2 M bytes per second  data.2 of 4");

    // A shorter line covers the rest of the longer one with blanks.
    const std::string shorter = "3.0 M bytes  1.8 M bytes per second  data.2 of 4";
    d.terminal.str("");
    // Exactly 250 ms after the last drawing, which is enough to draw again. The line before had 69
    // columns and this one has 48, so 21 blanks follow.
    d.report(1600ms, 3 * kMiB, 0);
    EXPECT_EQ(d.terminal.str(), "\r" + shorter + std::string(69 - shorter.size(), ' '));
}

TEST(ProgressLine, IsCutToStopShortOfTheTerminalsLastColumn) {
    // A width of 20 leaves 19 columns, since writing in the last one could make a terminal wrap
    // and a carriage return would no longer reach the line's start.
    Drawn d(20);
    d.part = "/big/\xC3\xA9t\xC3\xA9.2"; // été.2: two letters of two bytes each
    d.report(0ms, 0, 0);
    // 19 letters but 21 bytes: the cut counts letters, as counting bytes would end the line two
    // columns early.
    EXPECT_EQ(d.terminal.str(), "\r0 K bytes  \xC3\xA9t\xC3\xA9.2 of");
    d.terminal.str("");
    d.report(300ms, 0, 4 * kMiB);
    EXPECT_EQ(d.terminal.str(), "\r0 %  0 K bytes of 4");
    d.terminal.str("");
    d.line->clear();
    EXPECT_EQ(d.terminal.str(), "\r" + std::string(19, ' ') + "\r");
}

TEST(ProgressLine, ClearsOnlyWhatShowsAndWhenItGoes) {
    Drawn d;
    d.line->clear();
    EXPECT_EQ(d.terminal.str(), "") << "nothing shown, nothing to clear";
    d.report(0ms, kMiB);
    d.terminal.str("");
    d.line->clear();
    // The second call must add nothing, which the single run of 45 blanks expected below shows.
    d.line->clear();
    EXPECT_EQ(d.terminal.str(), "\r" + std::string(45, ' ') + "\r");
    d.report(300ms, 2 * kMiB);
    d.terminal.str("");
    d.line.reset();
    EXPECT_EQ(d.terminal.str(), "\r" + std::string(45, ' ') + "\r");
}

// FlushRecorder fills flushed when the stream is flushed, so text still waiting in the buffer
// would fail the check. Without the flush, a status line could come out later and land on the
// drawn line.
TEST(ProgressLine, WritesOutTheWaitingStatusLinesBeforeItDraws) {
    FlushRecorder held;
    std::ostream status(&held);
    std::ostringstream terminal;
    ProgressLine line(terminal, 0, &status);
    status << "File: data.1 written (1024 K bytes written)\n";
    const std::string part = "data.2";
    line.report({part, kMiB, 0});
    EXPECT_EQ(held.flushed, "File: data.1 written (1024 K bytes written)\n");
    EXPECT_EQ(terminal.str(), "\r1.0 M bytes  data.2");
}

TEST(ProgressLine, TheTimeSpentOnAQuestionIsNotMeasured) {
    Drawn d;
    d.report(0ms, 0);
    d.report(1000ms, kMiB);
    d.terminal.str("");
    d.report(1300ms, kMiB + kMiB / 4);
    // Makes sure that a rate shows before the question; otherwise its absence afterwards would
    // prove nothing.
    EXPECT_NE(d.terminal.str().find("bytes per second"), std::string::npos);
    d.now = ProgressLine::Clock::time_point{} + 20s;
    d.line->after_question();
    d.terminal.str("");
    // Half a second after the question is too soon for a new rate. Had the measurement gone on, 2
    // MiB over 20.5 s would show as a slow one.
    d.report(20500ms, 2 * kMiB);
    EXPECT_EQ(d.terminal.str().find("bytes per second"), std::string::npos) << d.terminal.str();
}

// The console window with a progress line: the line goes before each status line, notice, prompt
// and question, and comes back with the next report.
struct Console {
    // One answer for each call that waits, in the order of the test: an empty line for the notice,
    // r for the failure prompt and y for the question. Reordering those calls means reordering
    // these.
    std::istringstream answers{"\nr\ny\n"};
    std::ostringstream log, questions, terminal;
    ProgressLine::Clock::time_point now{};
    ConsoleWindow window{" Try again?", answers, log, questions};
    std::string part = "data.1";

    Console() {
        window.answer_questions(ConsoleWindow::Questions::Asked);
        // log is both the window's status stream and the stream that the line flushes before
        // drawing. The window owns the line and is declared after the terminal and the clock, so
        // both are still there when it clears the line.
        window.show_progress(std::make_unique<ProgressLine>(terminal, 0, &log, [this] { return now; }));
    }
    void report(std::chrono::milliseconds at) {
        now = ProgressLine::Clock::time_point{} + at;
        window.progress({part, kMiB, 2 * kMiB});
    }
};

TEST(ConsoleWithProgress, TheLineGoesBeforeEachStatusLineNoticePromptAndQuestion) {
    Console c;
    const std::string drawn = "\r50 %  1.0 M bytes of 2.0 M bytes  data.1";
    // The size less one leaves out the carriage return, which takes no column.
    const std::string cleared = "\r" + std::string(drawn.size() - 1, ' ') + "\r";
    c.report(0ms);
    c.window.append_line("File: data.1 written (1024 K bytes written)");
    c.report(300ms);
    c.window.notice("Please insert destination diskette for file:\rA:\\data.2");
    c.report(600ms);
    EXPECT_EQ(c.window.failure_prompt("File Create Error"), RetryChoice::Retry);
    c.report(900ms);
    EXPECT_TRUE(c.window.question("Output file already exists:\rout.bin\rReplace it?"));
    c.report(1200ms);
    c.window.append_line("File: data.2 written (1024 K bytes written)");
    std::string expected;
    // Five reports, each followed by one call that clears the line. A missed or doubled clearing,
    // or a line redrawn without a report, would break this exact text.
    for (int shown = 0; shown < 5; ++shown)
        expected += drawn + cleared;
    EXPECT_EQ(c.terminal.str(), expected);
    // The notice, prompt and question must leave no trace in the log, which holds the status lines
    // alone.
    EXPECT_EQ(c.log.str(),
              "File: data.1 written (1024 K bytes written)\nFile: data.2 written (1024 K bytes written)\n");
}

TEST(ConsoleWindow, QuietKeepsOnlyErrorsAndWarnings) {
    std::istringstream answers("r\n");
    std::ostringstream log, questions;
    ConsoleWindow window(" Try again?", answers, log, questions);
    // Lines are kept by how they begin, "Error:" or "Warning:", so even "The set is not whole." is
    // dropped.
    window.keep_only_errors();
    for (const char* line : {"Copying 2 K bytes...", "File: d.1 written (2 K bytes written)",
                             "Error: Part 2 file is missing: d.2", "Removed the unfinished output file: out",
                             "Warning: d.4 was not joined: d.3 is missing before it.", "The set is not whole."})
        window.append_line(line);
    EXPECT_EQ(log.str(),
              "Error: Part 2 file is missing: d.2\nWarning: d.4 was not joined: d.3 is missing before it.\n");
    EXPECT_EQ(window.failure_prompt("File Read Error"), RetryChoice::Retry);
    EXPECT_EQ(questions.str(), "File Read Error Try again?\n[R]etry, [A]bort, [C]ancel? ") << "prompts stay";
}

} // namespace
} // namespace vorlith
