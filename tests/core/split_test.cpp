/*
 * Runs the split on real files in a temporary folder and compares the parts on disk, the log lines
 * and the prompts with what is expected. A recording window stands in for the user: a test queues
 * answers or sets callbacks first, runs the split, then reads what the window gathered. The tables
 * of cases cover part sizes, wrong fields and inputs that belong to the set being written; single
 * tests cover failures with retry, removable drives and cancelling. The shared fixture also checks
 * after each test that the run left no file open.
 */
#include "core/split_procedure.h"

#include "drive_folders.h"
#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace vorlith::testing {
namespace {

// The window starts empty for each test. A test that splits more than once and compares the whole
// log replaces the window in between.
class SplitTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWindow window;
    // Taken while the fixture is constructed, before SetUp and the test body open anything, so
    // that TearDown can compare with it.
    int descriptors_before = testing::open_descriptor_count();

    // The default of 1423 blocks makes parts of 1457152 bytes, so the small inputs of most tests
    // fit into data.1 alone.
    Outcome split(const std::string& input, const std::string& output, const std::string& blocks = "1423") {
        return run_split(window, {input, output, blocks});
    }
    // Runs after failed assertions too, so a file left open on an error path is caught as well.
    void TearDown() override {
        EXPECT_EQ(testing::open_descriptor_count(), descriptors_before) << "a file stayed open";
    }
};

// The two kinds of figures round differently. A part's figure counts its blocks, a short one as
// whole: 85696 bytes are 83.7 blocks, shown as 84. The copying figure rounds the input down:
// 3000000 / 1024 is 2929.7, shown as 2929. So the part figures may add up to more than the total,
// here 2930.
struct LayoutCase {
    std::int64_t input_size;
    const char* blocks;
    std::vector<std::int64_t> part_sizes;
    std::vector<int> part_figures;
    int copying_figure;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.input_size << " bytes, blocks \"" << c.blocks << '"';
}

class SplitLayout : public SplitTest, public ::testing::WithParamInterface<LayoutCase> {};

// Builds the complete log from the case and compares it as a whole, so that a missing, extra or
// misplaced line fails.
TEST_P(SplitLayout, WritesThePartsAndTheirLines) {
    const auto& c = GetParam();
    const std::string input = pattern_bytes(c.input_size);
    write_file(dir / "input.bin", input);

    EXPECT_EQ(split(dir / "input.bin", dir / "data.zip", c.blocks), Outcome::Finished);

    Lines expected{"Copying " + std::to_string(c.copying_figure) + " K bytes..."};
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < c.part_sizes.size(); ++i) {
        const std::string part = dir / ("data." + std::to_string(i + 1));
        expected.push_back("File: " + part + " written (" + std::to_string(c.part_figures[i]) + " K bytes written)");
        // For an empty last part `offset` equals the input's size, which substr accepts and
        // answers with an empty string.
        EXPECT_EQ(read_file(part), input.substr(offset, c.part_sizes[i])) << part;
        offset += c.part_sizes[i];
    }
    expected.push_back("Finished! Total of " + std::to_string(c.copying_figure) + " K bytes written.");
    // The manifest line has a singular form for a set of one part.
    expected.push_back("Manifest: " + (dir / "data.sfv") + " written (" + std::to_string(c.part_sizes.size()) +
                       (c.part_sizes.size() == 1 ? " part)." : " parts)."));
    EXPECT_EQ(window.lines, expected);
    // The part after the last must not exist, which catches a split that goes on for too long.
    EXPECT_FALSE(std::filesystem::exists(dir / ("data." + std::to_string(c.part_sizes.size() + 1))));
    EXPECT_TRUE(window.prompts.empty());
}

// A part is full when its count of blocks is reached, even if the last block is short: 1457147
// bytes are 1422 whole blocks and one of 1019 bytes, 1423 in all, so an empty part follows. 2500
// bytes fill only 3 of 1423 blocks and end the set at once. An empty input still makes one empty
// part, and a count of 0 or below puts everything into one part.
INSTANTIATE_TEST_SUITE_P(
    Split, SplitLayout,
    ::testing::Values(LayoutCase{3000000, "1423", {1457152, 1457152, 85696}, {1423, 1423, 84}, 2929},
                      // a whole number of parts, or a short block that fills the last one: an empty part follows
                      LayoutCase{1457152, "1423", {1457152, 0}, {1423, 0}, 1423},
                      LayoutCase{1457147, "1423", {1457147, 0}, {1423, 0}, 1422},
                      LayoutCase{2500, "1423", {2500}, {3}, 2}, LayoutCase{1500, "1", {1024, 476, 0}, {1, 1, 0}, 1},
                      LayoutCase{0, "1423", {0}, {0}, 0}, LayoutCase{5000, "0", {5000}, {5}, 4},
                      LayoutCase{5000, "-5", {5000}, {5}, 4}, LayoutCase{5000, "  $2", {2048, 2048, 904}, {2, 2, 1}, 4},
                      // parts larger than the transfer buffer, and ten or more parts
                      LayoutCase{3 << 20, "2000", {2048000, 1097728}, {2000, 1072}, 3072},
                      LayoutCase{11 * 1024 + 1,
                                 "1",
                                 {1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1, 0},
                                 {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
                                 11}));

// `line` is the single log line expected for these three fields.
struct FieldCase {
    const char* input; // relative to the test folder; "" stays empty
    const char* output;
    const char* blocks;
    const char* line;
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << '"' << c.input << "\", \"" << c.output << "\", \"" << c.blocks << '"';
}

class SplitFieldErrors : public SplitTest, public ::testing::WithParamInterface<FieldCase> {};

// Two faults in one case show the order of the checks: the output name first, then the block
// count, then the input. "missing" with "abc" therefore reports the blocks, and with an empty
// output as well it reports the output.
TEST_P(SplitFieldErrors, ReportsOneLineAndTouchesNoFile) {
    const auto& c = GetParam();
    write_file(dir / "input.bin", pattern_bytes(3000));
    std::filesystem::create_directory(dir / "folder");
    // An empty name must reach the split as an empty field; joined to the folder it would name the
    // folder itself.
    const auto in_dir = [&](const char* name) { return *name ? dir / name : std::string(); };

    EXPECT_EQ(split(in_dir(c.input), in_dir(c.output), c.blocks), Outcome::Stopped);

    EXPECT_EQ(window.lines, Lines{c.line});
    EXPECT_FALSE(std::filesystem::exists(dir / "data.1"));
}

// A blank after the number is refused, although the layout cases accept blanks before it. A folder
// given as the input counts as a file that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Split, SplitFieldErrors,
    ::testing::Values(FieldCase{"input.bin", "", "1423", "Error: you have not specified an output filename."},
                      FieldCase{"missing", "", "abc", "Error: you have not specified an output filename."},
                      FieldCase{"input.bin", "data.zip", "1423 ", "Error: Number of blocks not valid."},
                      FieldCase{"input.bin", "data.zip", "1,423", "Error: Number of blocks not valid."},
                      FieldCase{"input.bin", "data.zip", "14.5", "Error: Number of blocks not valid."},
                      FieldCase{"input.bin", "data.zip", "", "Error: Number of blocks not valid."},
                      FieldCase{"missing", "data.zip", "abc", "Error: Number of blocks not valid."},
                      FieldCase{"missing", "data.zip", "1423", "Error: Input file does not exist."},
                      FieldCase{"folder", "data.zip", "1423", "Error: Input file does not exist."},
                      FieldCase{"", "data.zip", "1423", "Error: Input file does not exist."}));

TEST_F(SplitTest, OutputNameOfBlanksOrTheFieldsInitialTextIsABaseName) {
    write_file(dir / "input.bin", "abc");
    // The output names here are relative, so the parts land in whatever folder is current.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(split("input.bin", "Output filename"), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "Output filename.1"), "abc");
    // A name of two blanks is neither trimmed nor taken for an empty field: the part is called "
    // .1".
    EXPECT_EQ(split("input.bin", "  "), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "  .1"), "abc");
    // Leaves the test folder again, because Windows does not remove a folder that is the current
    // one of a process.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores.
struct OwnSetCase {
    const char* name;
    const char* input;  // in the test folder, after the set data.1 to data.3 and data.sfv is written
    const char* output; // in the test folder
};

void PrintTo(const OwnSetCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case gives the split an input that is also a file of the set it would write, reached by
// different spellings or links.
class SplitOfItsOwnSet : public SplitTest, public ::testing::WithParamInterface<OwnSetCase> {
protected:
    // `name` with the system's own folder delimiter.
    static std::string native(std::string name) {
        // The cases are written with "/"; on Windows they become "\" so that the split sees names
        // as a user there would give them.
        if (kNativePathStyle == PathStyle::Windows)
            std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    }
    // The set written from input.bin, and a second name of the test folder (a link where the
    // system has them).
    void SetUp() override {
        write_file(dir / "input.bin", pattern_bytes(5000));
        // 5000 bytes at 2 blocks a part give data.1 and data.2 with 2048 bytes each and data.3
        // with 904. Being fatal, a failure here keeps the test body from running.
        ASSERT_EQ(split(dir / "input.bin", dir / "data.zip", "2"), Outcome::Finished);
        std::filesystem::create_directory(dir / "sub");
#ifndef _WIN32
        std::filesystem::create_directory_symlink(dir.path(), dir / "alias");
        // These two lead to files of the set under names that do not look like parts, so comparing
        // names is not enough to recognise them.
        std::filesystem::create_symlink(dir / "data.3", dir / "link.bin");
        std::filesystem::create_hard_link(dir / "data.2", dir / "hard.bin");
#endif
        // Drops what the first split recorded, since the test compares all events of the refused
        // one.
        window = RecordingWindow();
    }
    // One string of the whole set's contents, to be compared before and after the refused split.
    std::string set_bytes() {
        return read_file(dir / "data.1") + read_file(dir / "data.2") + read_file(dir / "data.3") +
               read_file(dir / "data.sfv");
    }
};

// A part or the manifest of the set that the output names would be written over while it is read,
// and the rest of its set removed as left over: the split refuses before it writes anything.
TEST_P(SplitOfItsOwnSet, IsRefusedWithOneLineAndTheSetKept) {
    const std::string before = set_bytes();

    EXPECT_EQ(split(dir / native(GetParam().input), dir / native(GetParam().output), "2"), Outcome::Stopped);

    // Compares the events and not just the lines, so that a notice shown before the refusal would
    // fail the test too.
    EXPECT_EQ(window.events, Lines{"line: Error: Input file belongs to the set that this split would write."});
    EXPECT_EQ(set_bytes(), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "data.4"));
}

// The output "data" without an extension names the same set as data.zip. A hard link has no path
// that leads to data.2, so that case passes only if the files themselves are compared and not
// their resolved names.
INSTANTIATE_TEST_SUITE_P(Split, SplitOfItsOwnSet,
                         ::testing::Values(OwnSetCase{"a_part", "data.3", "data.zip"},
                                           OwnSetCase{"the_first_part", "data.1", "data"},
                                           OwnSetCase{"the_manifest", "data.sfv", "data"},
                                           OwnSetCase{"through_another_folder_name", "data.2", "sub/../data"}
#ifndef _WIN32
                                           ,
                                           OwnSetCase{"through_a_linked_folder", "alias/data.3", "data"},
                                           OwnSetCase{"into_a_linked_folder", "data.3", "alias/data"},
                                           OwnSetCase{"through_a_link", "link.bin", "data"},
                                           OwnSetCase{"through_a_hard_link", "hard.bin", "data"}
#endif
                                           ),
                         [](const auto& info) { return info.param.name; });

// A part of one set is split into another set like any file; the input is free again afterwards.
TEST_F(SplitTest, PartOfAnotherSetIsSplitLikeAnyFile) {
    const std::string input = pattern_bytes(3000);
    // The name looks like a part, but the output's base name is "other", so the two sets share no
    // file.
    write_file(dir / "data.2", input);

    EXPECT_EQ(split(dir / "data.2", dir / "other.zip", "1"), Outcome::Finished);

    EXPECT_EQ(read_file(dir / "other.1") + read_file(dir / "other.2") + read_file(dir / "other.3"), input);
    EXPECT_EQ(read_file(dir / "data.2"), input);
    window = RecordingWindow();
    // Succeeds only if the first split has closed its input: an input still held open brings up a
    // prompt.
    EXPECT_EQ(split(dir / "data.2", dir / "third.zip", "1"), Outcome::Finished);
}

TEST_F(SplitTest, ReadOnlyPartIsPromptedForEachRetryThenAbandoned) {
    write_file(dir / "input.bin", pattern_bytes(3000));
    write_file(dir / "data.1", "old");
    std::filesystem::permissions(dir / "data.1", std::filesystem::perms::owner_read);
    // Three retries without any change bring the same prompt back each time, and the fourth answer
    // ends the run: four prompts in all.
    window.answers = {RetryChoice::Retry, RetryChoice::Retry, RetryChoice::Retry, RetryChoice::Abort};

    EXPECT_EQ(split(dir / "input.bin", dir / "data.zip"), Outcome::Abandoned);

    EXPECT_EQ(window.prompts, Lines(4, "File Create Error"));
    // The copying line comes before the first part is created, so it stands in the log although
    // nothing was copied.
    EXPECT_EQ(window.lines, Lines{"Copying 2 K bytes..."});
    EXPECT_EQ(read_file(dir / "data.1"), "old");
}

TEST_F(SplitTest, CreateRetriedAfterTheCauseIsRemovedGoesOnAsIfNothingFailed) {
    const std::string input = pattern_bytes(3000);
    write_file(dir / "input.bin", input);
    write_file(dir / "data.1", "old");
    std::filesystem::permissions(dir / "data.1", std::filesystem::perms::owner_read);
    window.answers = {RetryChoice::Retry};
    // Called while the prompt is up and before its answer is returned, so the Retry finds the part
    // writable again.
    window.before_answer = [&](const std::string&) {
        std::filesystem::permissions(dir / "data.1", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    };

    EXPECT_EQ(split(dir / "input.bin", dir / "data.zip"), Outcome::Finished);

    // The failed attempt leaves no trace in the log: the lines are those of an untroubled run.
    EXPECT_EQ(window.lines, (Lines{"Copying 2 K bytes...", "File: " + (dir / "data.1") + " written (3 K bytes written)",
                                   "Finished! Total of 2 K bytes written.",
                                   "Manifest: " + (dir / "data.sfv") + " written (1 part)."}));
    EXPECT_EQ(read_file(dir / "data.1"), input);
}

// A prompt that ends without an answer (its box closed as the program is told to end) answers
// Cancel, and the run acts on that, never on the Retry given to an earlier prompt.
TEST_F(SplitTest, PromptLeftUnansweredCancelsEvenAfterAnEarlierRetry) {
    // Answers Retry to the first prompt and Cancel to the next. It overrides the prompt itself, so
    // each answer depends on how many prompts came before.
    struct UnansweredAfterRetry : RecordingWindow {
        // Must be set before the run: calling an empty std::function throws.
        std::function<void()> mend_first;
        RetryChoice failure_prompt(const std::string& failure_text) override {
            prompts.push_back(failure_text);
            if (prompts.size() == 1) {
                mend_first();
                return RetryChoice::Retry;
            }
            if (prompts.size() > 3)
                return RetryChoice::Abort; // ends a run that kept retrying, so that the test can fail
            return RetryChoice::Cancel;    // the box's answer when it ends without one
        }
    } unanswered;
    write_file(dir / "input.bin", pattern_bytes(3000));
    // Both parts are read-only, so each of them brings up its own prompt.
    for (const char* part : {"data.1", "data.2"}) {
        write_file(dir / part, "old");
        std::filesystem::permissions(dir / part, std::filesystem::perms::owner_read);
    }
    // Mends data.1 alone, so that the retry succeeds and the second prompt comes from data.2.
    unanswered.mend_first = [&] {
        std::filesystem::permissions(dir / "data.1", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    };

    // 3000 bytes at 2 blocks a part need two parts, which brings the run to data.2 after the
    // retry.
    EXPECT_EQ(run_split(unanswered, {dir / "input.bin", dir / "data.zip", "2"}), Outcome::Abandoned);

    // A third prompt would mean that the earlier Retry was used again for data.2.
    EXPECT_EQ(unanswered.prompts, (Lines{"File Create Error", "File Create Error"}));
    EXPECT_EQ(read_file(dir / "data.2"), "old");
}

TEST_F(SplitTest, ExistingPartIsReplacedWithoutAQuestion) {
    write_file(dir / "input.bin", "new");
    // The old part is longer than the new content, so leftover bytes would show if the file were
    // overwritten without being cut.
    write_file(dir / "data.1", pattern_bytes(5000));
    EXPECT_EQ(split(dir / "input.bin", dir / "data.zip"), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "data.1"), "new");
    EXPECT_TRUE(window.prompts.empty());
}

TEST_F(SplitTest, InputThatCannotBeOpenedIsPromptedAndLeavesAnEmptyLog) {
    write_file(dir / "input.bin", "abc");
    // Holds the input open through the same file system for the rest of the test, which makes the
    // split's own opening fail.
    auto holder = native_file_system().open_read(dir / "input.bin");

    EXPECT_EQ(split(dir / "input.bin", dir / "data.zip"), Outcome::Abandoned);

    EXPECT_EQ(window.prompts, Lines{"File Open Error"});
    // The input is opened before the copying line is written, so a failure to open leaves no line
    // at all.
    EXPECT_TRUE(window.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "data.1"));
}

TEST_F(SplitTest, DisketteNoticeComesBeforeEveryPartIncludingAnEmptyLastOne) {
    testing::DriveFolders drives;
    const std::string a = drives.on("A:");
    // Asked after the drive is set up, since it says whether that worked. Without the drive the
    // test is skipped.
    if (!drives.missing().empty())
        GTEST_SKIP() << drives.missing();
    const std::string input = pattern_bytes(2048);
    write_file(dir / "input.bin", input);

    EXPECT_EQ(run_split(window, {dir / "input.bin", a + "data.zip", "1"}, native_file_system(), PathStyle::Windows),
              Outcome::Finished);

    // The notice separates its text from the file name with a carriage return, not a newline.
    const auto notice = [&](const char* part) {
        return "notice: Please insert destination diskette for file:\r" + a + part;
    };
    // 2048 bytes at 1 block a part make two full parts and an empty data.3. Each notice must come
    // before the line of its part, as the diskette has to be in the drive before the file is
    // created. The manifest goes onto the last diskette without a notice of its own.
    EXPECT_EQ(window.events, (Lines{"line: Copying 2 K bytes...", notice("data.1"),
                                    "line: File: " + a + "data.1 written (1 K bytes written)", notice("data.2"),
                                    "line: File: " + a + "data.2 written (1 K bytes written)", notice("data.3"),
                                    "line: File: " + a + "data.3 written (0 K bytes written)",
                                    "line: Finished! Total of 2 K bytes written.",
                                    "line: Manifest: " + a + "data.sfv written (3 parts)."}));
    EXPECT_EQ(read_file(a + "data.1") + read_file(a + "data.2") + read_file(a + "data.3"), input);
}

TEST_F(SplitTest, NoNoticeOffRemovableDrives) {
    testing::DriveFolders drives;
    // One name on a fixed drive letter and one on a network share; neither counts as removable.
    const std::string names[] = {drives.on("D:") + "data.zip", drives.on(R"(\\a\share)") + "data.zip"};
    if (!drives.missing().empty())
        GTEST_SKIP() << drives.missing();
    write_file(dir / "input.bin", "abc");
    for (const std::string& output : names) {
        EXPECT_EQ(run_split(window, {dir / "input.bin", output, "1"}, native_file_system(), PathStyle::Windows),
                  Outcome::Finished);
        EXPECT_EQ(read_file(replace_extension(output, ".1", PathStyle::Windows)), "abc");
    }
    // Looks for the prefix at position 0, so it finds a notice whatever text follows. The events
    // of both runs are in the same window.
    for (const auto& event : window.events)
        EXPECT_NE(event.rfind("notice:", 0), 0u) << event;
}

TEST_F(SplitTest, ProgressReportsTheBytesAndCancelEndsWithALineForThePartLeftIncomplete) {
    write_file(dir / "input.bin", pattern_bytes(3 << 20));
    std::vector<std::int64_t> reported;
    // Returning true lets the split go on and false cancels it: the first report finds one entry
    // in `reported` and continues, the second finds two and cancels.
    window.on_progress = [&](const Progress& where) {
        reported.push_back(where.bytes_done);
        EXPECT_EQ(where.bytes_expected, 3 << 20);
        return reported.size() < 2;
    };

    EXPECT_EQ(split(dir / "input.bin", dir / "data.zip", "0"), Outcome::Abandoned);

    // The reports come a MiB apart, and none follows the one that was answered with false.
    EXPECT_EQ(reported, (std::vector<std::int64_t>{1 << 20, 2 << 20}));
    EXPECT_EQ(window.lines, (Lines{"Copying 3072 K bytes...",
                                   "Cancelled: " + (dir / "data.1") + " is incomplete (2048 K bytes written)."}));
    // The cancelled part stays on disk with the 2 MiB written so far, the same 2048 K that the log
    // line gives.
    EXPECT_EQ(read_file(dir / "data.1").size(), 2u << 20);
}

} // namespace
} // namespace vorlith::testing
