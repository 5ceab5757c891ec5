#include "core/join_procedure.h"

#include "core/split_procedure.h"
#include "drive_folders.h"
#include "recording_window.h"
#include "skip_or_fail.h"
#include "small_disk.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

class JoinTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWindow window;
    int descriptors_before = testing::open_descriptor_count();

    Outcome join(const std::string& part1, const std::string& output) { return run_join(window, {part1, output}); }
    // Writes the parts data.1, data.2, ... with the given contents.
    void write_parts(const Lines& parts) {
        for (std::size_t i = 0; i < parts.size(); ++i)
            write_file(dir / ("data." + std::to_string(i + 1)), parts[i]);
    }
    std::string part_line(int number, int figure) {
        return "File part: " + (dir / ("data." + std::to_string(number))) + " read (" + std::to_string(figure) +
               " K bytes).";
    }
    void TearDown() override {
        EXPECT_EQ(testing::open_descriptor_count(), descriptors_before) << "a file stayed open";
    }
};

TEST_F(JoinTest, RebuildsTheSplitInputWithOneLinePerPart) {
    const std::string input = pattern_bytes(3000000);
    write_parts({input.substr(0, 1457152), input.substr(1457152, 1457152), input.substr(2914304)});

    EXPECT_EQ(join(dir / "data.1", dir / "out.zip"), Outcome::Finished);

    EXPECT_EQ(window.lines,
              (Lines{"Writing file: " + (dir / "out.zip"), part_line(1, 1423), part_line(2, 1423), part_line(3, 83),
                     "Output file: " + (dir / "out.zip") + " written (2929 K bytes)."}));
    EXPECT_EQ(read_file(dir / "out.zip"), input);
}

class JoinFromAnyName : public JoinTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(JoinFromAnyName, AlwaysStartsAtPartOne) {
    write_parts({"one", "two", "three"});
    EXPECT_EQ(join(dir / GetParam(), dir / "out.bin"), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "out.bin"), "onetwothree");
}

INSTANTIATE_TEST_SUITE_P(Join, JoinFromAnyName, ::testing::Values("data.1", "data.3", "data.zip", "data"));

TEST_F(JoinTest, EmptyPartsGetTheirLineAndFiguresDropTheirOwnRemainder) {
    write_parts({std::string(700, 'a'), std::string(700, 'b'), ""});

    EXPECT_EQ(join(dir / "data.1", dir / "out.bin"), Outcome::Finished);

    EXPECT_EQ(window.lines, (Lines{"Writing file: " + (dir / "out.bin"), part_line(1, 0), part_line(2, 0),
                                   part_line(3, 0), "Output file: " + (dir / "out.bin") + " written (1 K bytes)."}));
    EXPECT_EQ(read_file(dir / "out.bin"), std::string(700, 'a') + std::string(700, 'b'));
}

TEST_F(JoinTest, GapInTheNumberingEndsTheSetWithAWarningAfterTheLastLine) {
    write_parts({"one", "two"});
    write_file(dir / "data.4", "four");
    write_file(dir / "data.9", "nine");

    EXPECT_EQ(join(dir / "data.1", dir / "out.bin"), Outcome::Warned);

    EXPECT_EQ(window.lines.size(), 5u);
    EXPECT_EQ(window.lines[3], "Output file: " + (dir / "out.bin") + " written (0 K bytes).");
    EXPECT_EQ(window.lines[4],
              "Warning: " + (dir / "data.4") + " was not joined: " + (dir / "data.3") + " is missing before it.");
    EXPECT_EQ(read_file(dir / "out.bin"), "onetwo");
}

TEST_F(JoinTest, EmptyFieldStopsWithAnEmptyLogAndNoFile) {
    write_parts({"one"});
    window.lines = {"typed by the user"};
    for (const JoinFields& fields :
         {JoinFields{"", dir / "out.bin"}, JoinFields{dir / "data.1", ""}, JoinFields{"", ""}}) {
        EXPECT_EQ(run_join(window, fields), Outcome::Stopped);
        EXPECT_TRUE(window.lines.empty());
    }
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

TEST_F(JoinTest, MissingPartOneIsReportedAndNoOutputIsCreated) {
    fs::current_path(dir.path());
    EXPECT_EQ(join("Part 1 filename", dir / "out.bin"), Outcome::Stopped);
    EXPECT_EQ(window.lines, Lines{"Error: Part 1 file does not exist."});
    fs::create_directory(dir / "folder.1");
    EXPECT_EQ(join(dir / "folder.1", dir / "out.bin"), Outcome::Stopped);
    EXPECT_EQ(window.lines, Lines{"Error: Part 1 file does not exist."});
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
    fs::current_path(fs::temp_directory_path());
}

// An existing file is replaced only when the user says so; No keeps it and ends the join with a
// line, before anything is created.
TEST_F(JoinTest, ExistingOutputIsReplacedOnlyAfterYes) {
    write_parts({"new"});
    write_file(dir / "out.bin", "precious");
    const std::string question = "question: Output file already exists:\r" + (dir / "out.bin") + "\rReplace it?";

    EXPECT_EQ(join(dir / "data.1", dir / "out.bin"), Outcome::Stopped);
    EXPECT_EQ(window.events, (Lines{question, "line: Kept the existing output file: " + (dir / "out.bin")}));
    EXPECT_EQ(read_file(dir / "out.bin"), "precious");

    window = RecordingWindow();
    window.yes_no = {true};
    EXPECT_EQ(join(dir / "data.1", dir / "out.bin"), Outcome::Finished);
    EXPECT_EQ(window.events.front(), question);
    EXPECT_EQ(window.lines.back(), "Output file: " + (dir / "out.bin") + " written (0 K bytes).");
    EXPECT_EQ(read_file(dir / "out.bin"), "new");
}

#ifndef _WIN32
// What is not a plain file is written to as before, without a question: a device, a FIFO.
TEST_F(JoinTest, DeviceOrFifoIsWrittenWithoutAQuestion) {
    write_parts({"one", "two"});
    EXPECT_EQ(join(dir / "data.1", "/dev/null"), Outcome::Finished);

    const std::string fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = read_file(fifo); });
    EXPECT_EQ(join(dir / "data.1", fifo), Outcome::Finished);
    reader.join();
    EXPECT_EQ(received, "onetwo");
    for (const std::string& event : window.events)
        EXPECT_EQ(event.rfind("question: ", 0), std::string::npos) << event;
}
#endif

TEST_F(JoinTest, OutputThatIsAPartIsRefusedBeforeAnythingIsEmptied) {
    write_parts({"one", "two", "three"});
    fs::create_hard_link(dir / "data.2", dir / "link.bin");

    for (const char* output : {"data.1", "data.3", "link.bin"}) {
        EXPECT_EQ(join(dir / "data.1", dir / output), Outcome::Stopped) << output;
        EXPECT_EQ(window.lines, Lines{"Error: Output file is one of the part files."}) << output;
    }
    EXPECT_EQ(read_file(dir / "data.1") + read_file(dir / "data.2") + read_file(dir / "data.3"), "onetwothree");
}

// The system's file system, counting for each name the opens and the looks that ask for a file's
// identity (on Windows each is an open of the file).
class CountingFileSystem final : public FileSystem {
public:
    std::map<std::string, int> opens, identities;

    std::optional<FileInfo> inspect(const std::string& name) override {
        ++identities[name];
        return native_file_system().inspect(name);
    }
    std::optional<FileInfo> inspect_kind_and_size(const std::string& name) override {
        return native_file_system().inspect_kind_and_size(name);
    }
    std::unique_ptr<File> open_read(const std::string& name) override {
        ++opens[name];
        return native_file_system().open_read(name);
    }
    std::unique_ptr<File> create(const std::string& name, bool flush_to_device) override {
        return native_file_system().create(name, flush_to_device);
    }
    std::unique_ptr<File> create_part(const std::string& name, bool flush_to_device) override {
        return native_file_system().create_part(name, flush_to_device);
    }
    std::unique_ptr<File> create_new(const std::string& name, bool flush_to_device) override {
        return native_file_system().create_new(name, flush_to_device);
    }
    void replace(const std::string& from, const std::string& to) override { native_file_system().replace(from, to); }
    void remove(const std::string& name) override { native_file_system().remove(name); }
    std::vector<std::string> names_in_folder(const std::string& folder) override {
        return native_file_system().names_in_folder(folder);
    }
};

// A set of many parts costs one open a part: the look at the set before the output is created asks
// for no part's identity unless the output exists with that part's size.
TEST_F(JoinTest, EachPartIsOpenedOnceAndItsIdentityAskedOnlyWhenItMayBeTheOutput) {
    const std::string input = pattern_bytes(5 * 1024 + 100);
    write_file(dir / "input.bin", input);
    ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "data.zip", "1"}), Outcome::Finished);

    for (const std::size_t output_size : {std::size_t{0}, input.size(), std::size_t{1024}}) {
        fs::remove(dir / "out.bin");
        if (output_size > 0)
            write_file(dir / "out.bin", pattern_bytes(output_size));
        CountingFileSystem files;
        window = RecordingWindow();
        window.yes_no = {true}; // an existing output is replaced
        EXPECT_EQ(run_join(window, {dir / "data.1", dir / "out.bin"}, files), Outcome::Finished) << output_size;
        EXPECT_EQ(read_file(dir / "out.bin"), input);
        for (int number = 1; number <= 6; ++number) {
            const std::string part = dir / ("data." + std::to_string(number));
            EXPECT_EQ(files.opens[part], 1) << part;
            // Only an output of a part's size may be that part: parts 1 to 5 hold 1024 bytes, part 6 100.
            EXPECT_EQ(files.identities[part], output_size == 1024 && number <= 5 ? 1 : 0) << part << " " << output_size;
        }
    }
}

TEST_F(JoinTest, OutputThatCannotBeCreatedIsPromptedAndRetriedOnceTheCauseIsGone) {
    write_parts({"one"});
    write_file(dir / "out.bin", "old");
    fs::permissions(dir / "out.bin", fs::perms::owner_read);
    window.yes_no = {true};

    EXPECT_EQ(join(dir / "data.1", dir / "out.bin"), Outcome::Abandoned);
    EXPECT_EQ(window.prompts, Lines{"File Create Error"});
    EXPECT_TRUE(window.lines.empty());
    EXPECT_EQ(read_file(dir / "out.bin"), "old");

    window = RecordingWindow();
    window.yes_no = {true};
    window.answers = {RetryChoice::Retry};
    window.before_answer = [&](const std::string&) {
        fs::permissions(dir / "out.bin", fs::perms::owner_write, fs::perm_options::add);
    };
    EXPECT_EQ(join(dir / "data.1", dir / "out.bin"), Outcome::Finished);
    EXPECT_EQ(window.lines.front(), "Writing file: " + (dir / "out.bin"));
    EXPECT_EQ(read_file(dir / "out.bin"), "one");
}

TEST_F(JoinTest, PartThatCannotBeOpenedAbandonsWithThePartsJoinedSoFar) {
    write_parts({"one", "two"});
    auto holder = native_file_system().open_read(dir / "data.2");

    EXPECT_EQ(join(dir / "data.1", dir / "out.bin"), Outcome::Abandoned);

    EXPECT_EQ(window.prompts, Lines{"File Open Error"});
    EXPECT_EQ(window.lines, (Lines{"Writing file: " + (dir / "out.bin"), part_line(1, 0)}));
    holder.reset();
    EXPECT_EQ(read_file(dir / "out.bin"), "one");
}

TEST_F(JoinTest, DisketteNoticeBeforeEachPartAndOnceAfterTheLast) {
    testing::DriveFolders drives;
    const std::string a = drives.on("A:"), b = drives.on("b:"), d = drives.on("D:");
    if (!drives.missing().empty())
        GTEST_SKIP() << drives.missing();
    write_file(a + "data.1", "one");
    write_file(a + "data.2", "two");

    EXPECT_EQ(run_join(window, {a + "data.1", "out.bin"}, native_file_system(), PathStyle::Windows), Outcome::Finished);

    const auto notice = [&](const char* part) {
        return "notice: Please insert diskette containing file:\r" + a + part +
               "\rJust hit OK when last part has been processed.";
    };
    EXPECT_EQ(window.events, (Lines{notice("data.1"), "line: Writing file: out.bin",
                                    "line: File part: " + a + "data.1 read (0 K bytes).", notice("data.2"),
                                    "line: File part: " + a + "data.2 read (0 K bytes).", notice("data.3"),
                                    "line: Output file: out.bin written (0 K bytes)."}));
    EXPECT_EQ(read_file("out.bin"), "onetwo");

    // The notice comes before the existence test of part 1, too; names off A and B bring none.
    window = RecordingWindow();
    EXPECT_EQ(run_join(window, {b + "none.1", "x.bin"}, native_file_system(), PathStyle::Windows), Outcome::Stopped);
    EXPECT_EQ(window.events.size(), 2u);
    window = RecordingWindow();
    write_file(d + "data.1", "d");
    EXPECT_EQ(run_join(window, {d + "data.1", a + "out.bin"}, native_file_system(), PathStyle::Windows),
              Outcome::Finished);
    for (const auto& event : window.events)
        EXPECT_NE(event.rfind("notice:", 0), 0u) << event;
    EXPECT_EQ(read_file(a + "out.bin"), "d");
}

// Any input, any part size: the join of what the split wrote is the input, from any name of the set.
TEST(SplitThenJoin, RoundTripsForRandomSizesAndPartSizes) {
    std::mt19937 random(20261215);
    const std::int64_t sizes[] = {0, 1, 1023, 1024, 1025, 4095, 4096, 1457152, 1457153, 3 << 20};
    const char* blocks[] = {"1", "2", "3", "0", "-7", "1423", "1024", "$400"};
    for (int round = 0; round < 24; ++round) {
        TempDir dir;
        const std::int64_t size = round < 10 ? sizes[round] : static_cast<std::int64_t>(random() % (5 << 20));
        const char* n = blocks[random() % std::size(blocks)];
        const std::string input = pattern_bytes(size, round);
        write_file(dir / "input.bin", input);
        RecordingWindow window;
        ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "set.zip", n}), Outcome::Finished);
        for (const char* name : {"set.1", "set.zip", "set"}) {
            window.yes_no = {true}; // out.bin is there from the join before
            ASSERT_EQ(run_join(window, {dir / name, dir / "out.bin"}), Outcome::Finished);
            ASSERT_EQ(read_file(dir / "out.bin"), input) << size << " bytes, blocks " << n << ", from " << name;
        }
    }
}

TEST(JoinOnAFullDisk, WriteFailureIsPromptedAndRetryAfterSpaceIsFreedCompletesTheOutput) {
    testing::SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        SKIP_OR_FAIL(testing::SmallDisk::unavailable());
    TempDir dir;
    const std::string input = pattern_bytes(200 * 1024);
    write_file(dir / "data.1", input.substr(0, 100 * 1024));
    write_file(dir / "data.2", input.substr(100 * 1024));
    write_file(disk / "ballast", pattern_bytes(128 * 1024, 2));

    const int descriptors = testing::open_descriptor_count();

    RecordingWindow abort_window;
    EXPECT_EQ(run_join(abort_window, {dir / "data.1", disk / "out.bin"}), Outcome::Abandoned);
    EXPECT_EQ(abort_window.prompts, Lines{"File Write Error"});
    EXPECT_EQ(abort_window.lines.size(), 2u) << "the line of part 1, nothing after the failure";
    EXPECT_EQ(testing::open_descriptor_count(), descriptors);

    RecordingWindow window;
    window.yes_no = {true}; // the output that the first join left
    window.answers = {RetryChoice::Retry};
    window.before_answer = [&](const std::string&) { fs::remove(disk / "ballast"); };
    EXPECT_EQ(run_join(window, {dir / "data.1", disk / "out.bin"}), Outcome::Finished);
    EXPECT_EQ(testing::open_descriptor_count(), descriptors);
    EXPECT_EQ(window.prompts, Lines{"File Write Error"});
    EXPECT_EQ(read_file(disk / "out.bin"), input);
}

} // namespace
} // namespace vorlith::testing
