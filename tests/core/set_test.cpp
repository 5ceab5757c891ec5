// Whole sets only: the split's manifest, the join's checks against it (or, without one, its
// warnings), the leftovers of an earlier split, and the verify.
#include "core/crc32.h"
#include "core/join_procedure.h"
#include "core/set/set_manifest.h"
#include "core/split_procedure.h"
#include "core/verify_procedure.h"

#include "drive_folders.h"
#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

// Each test starts from a finished set of 3000 bytes in parts of 1024, 1024, 952 and 0 bytes. The
// fourth part exists because the short last block still counts as a whole one and fills part 3,
// and a full last part is followed by an empty one.
class SetTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWindow window;
    const std::string input = pattern_bytes(3000);

    // Splits `input` into data.1 ... data.4 (1 block a part) with the manifest data.sfv.
    void SetUp() override {
        write_file(dir / "input.bin", input);
        // A fatal failure here makes googletest skip the test body, so no test runs on half a set.
        ASSERT_EQ(split("1"), Outcome::Finished);
        // Drops the lines of this split, so that a test can compare the whole log with what its
        // own run wrote.
        window = RecordingWindow();
    }
    // The output's extension is replaced: data.zip gives data.1, data.2 and so on, and data.sfv.
    // No data.zip is written.
    Outcome split(const std::string& blocks, const std::string& output = "data.zip") {
        return run_split(window, {dir / "input.bin", dir / output, blocks});
    }
    // Starts from data.2 on purpose: whichever part is named, the join has to begin at part 1 for
    // the output to equal the input.
    Outcome join(const std::string& output = "out.bin") { return run_join(window, {dir / "data.2", dir / output}); }
    std::string part(int number) { return dir / ("data." + std::to_string(number)); }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // read the test goes on with whatever `read` then holds.
    SetManifest manifest() {
        SetManifest read;
        EXPECT_EQ(read_manifest(read_file(dir / "data.sfv"), read), ManifestReading::Read);
        return read;
    }
};

TEST_F(SetTest, SplitRecordsTheInputAndEveryPartInTheManifest) {
    const SetManifest read = manifest();
    EXPECT_TRUE(read.finished);
    EXPECT_EQ(read.input_name, "input.bin");
    EXPECT_EQ(read.input_size, 3000);
    // The CRC is computed anew from the bytes in memory, starting at 0, rather than taken from the
    // split.
    EXPECT_EQ(read.input_crc, crc32_portable(0, input.data(), input.size()));
    EXPECT_EQ(read.blocks_per_part, 1);
    // Fatal, because the loop below indexes `parts` up to 3.
    ASSERT_EQ(read.parts.size(), 4u);
    for (int number = 1; number <= 4; ++number) {
        const std::string bytes = read_file(part(number));
        // Size and CRC come from the part as it lies on disk. The empty part 4 must have its
        // record too, with size 0.
        EXPECT_EQ(read.parts[number - 1],
                  (PartRecord{"data." + std::to_string(number), static_cast<std::int64_t>(bytes.size()),
                              crc32_portable(0, bytes.data(), bytes.size())}));
    }
}

TEST_F(SetTest, JoinOfAWholeSetChecksEveryPartAndWritesTheInput) {
    EXPECT_EQ(join(), Outcome::Finished);
    // The figure is rounded down: 3000 / 1024 is 2.9, shown as 2 K.
    EXPECT_EQ(window.lines.back(), "Output file: " + (dir / "out.bin") + " written (2 K bytes).");
    EXPECT_EQ(read_file(dir / "out.bin"), input);
}

// Both faults must show up in one run, so the check of existence and size goes through the parts
// without stopping at the first bad one. The expected 952 is 3000 - 2 * 1024.
TEST_F(SetTest, MissingOrWrongSizedPartsAreNamedBeforeAnythingIsWritten) {
    fs::rename(part(2), dir / "elsewhere");
    write_file(part(3), "short");

    EXPECT_EQ(join(), Outcome::Stopped);

    // The whole log is compared: a "Writing file" line would show that the join had got as far as
    // the output.
    EXPECT_EQ(window.lines,
              (Lines{"Error: Part 2 file does not exist: " + part(2),
                     "Error: Part 3 file has the wrong size: " + part(3) + " holds 5 bytes, the manifest says 952."}));
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

TEST_F(SetTest, PartWhoseContentDiffersStopsTheJoinThereAndItsOutputGoes) {
    std::string other = read_file(part(2));
    // Flips one bit and keeps the size at 1024 bytes, so the check of sizes passes and the CRC
    // alone can tell.
    other[500] ^= 1;
    write_file(part(2), other);
    const SetManifest read = manifest();

    EXPECT_EQ(join(), Outcome::Stopped);

    // The content is checked while joining, so the output is already begun and part 1 already read
    // when part 2 fails. No line for part 3 or 4 may follow, and the begun output has to be
    // removed.
    EXPECT_EQ(window.lines, (Lines{"Writing file: " + (dir / "out.bin"), "File part: " + part(1) + " read (1 K bytes).",
                                   "Error: Part 2 file is damaged or from another set: " + part(2) + " has CRC " +
                                       crc_text(crc32_portable(0, other.data(), other.size())) +
                                       ", the manifest says " + crc_text(read.parts[1].crc) + ".",
                                   "Removed the unfinished output file: " + (dir / "out.bin")}));
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

TEST_F(SetTest, PartsPastTheRecordedCountAreNotJoinedAndNamed) {
    // By its number this file would follow data.4 directly; the count in the manifest is what
    // keeps it out.
    write_file(part(5), "left from another run");

    // A stray part is mentioned but does not lower the outcome to Warned.
    EXPECT_EQ(join(), Outcome::Finished);

    EXPECT_EQ(window.lines.back(), "Not part of this set: " + part(5) + " (the manifest lists 4 parts).");
    EXPECT_EQ(read_file(dir / "out.bin"), input);
}

TEST_F(SetTest, SetOfASplitThatDidNotEndIsNotJoined) {
    // A split abandoned at its second part, as one killed half-way would be.
    fs::permissions(part(2), fs::perms::owner_read);
    // Answers the prompt that the read-only part 2 brings up, which ends the split before its
    // manifest is finished.
    window.answers = {RetryChoice::Abort};
    ASSERT_EQ(split("1"), Outcome::Abandoned);
    window = RecordingWindow();

    // The abandoned split had the same input and block count, so the parts on disk still hold the
    // right bytes. The join must refuse because of the manifest's unfinished mark, not because of
    // a bad part.
    EXPECT_EQ(join(), Outcome::Stopped);

    EXPECT_EQ(window.lines, Lines{"Error: The split that wrote this set did not finish: " + (dir / "data.sfv")});
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

TEST_F(SetTest, DamagedManifestIsReportedAndNothingWritten) {
    std::string text = read_file(dir / "data.sfv");
    // Cuts off the last 5 bytes. The join must not take a manifest it cannot read for a missing
    // one and go on with warnings.
    write_file(dir / "data.sfv", text.substr(0, text.size() - 5));
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_EQ(window.lines, Lines{"Error: The set manifest is damaged: " + (dir / "data.sfv")});
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

// The parameter is the output name given to the join, relative to the test folder.
class OutputNamedLikeTheSet : public SetTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutputNamedLikeTheSet, IsRefusedAndNotCreated) {
    // Has to exist so that "sub/../data.5" leads to a real folder.
    fs::create_directory(dir / "sub");
    const std::string before = read_file(dir / "data.sfv") + read_file(part(3));
    // Some of the names, data.sfv and data.3, exist beforehand and others do not. Comparing with
    // the earlier state covers both: nothing is created and nothing removed.
    const bool existed = fs::exists(dir / GetParam());
    EXPECT_EQ(join(GetParam()), Outcome::Stopped);
    EXPECT_EQ(window.lines, Lines{"Error: Output file is one of the part files."});
    EXPECT_EQ(fs::exists(dir / GetParam()), existed);
    EXPECT_EQ(read_file(dir / "data.sfv") + read_file(part(3)), before);
    // Also catches a data.5 created through its other spelling, sub/../data.5.
    EXPECT_FALSE(fs::exists(part(5)));
}

// A number past the four recorded parts is refused as well, up to 2147483647, the largest signed
// 32-bit value. The manifest's own name gets the same message as a part.
INSTANTIATE_TEST_SUITE_P(Set, OutputNamedLikeTheSet,
                         ::testing::Values("data.5", "data.2147483647", "data.sfv", "sub/../data.5", "data.3"));

TEST_F(SetTest, SplittingAgainRemovesTheLeftoversItsManifestListedAndLeavesOtherFiles) {
    write_file(part(5), "not from this program");
    write_file(part(6), "nor this");

    // With 2 blocks a part the 3000 bytes need two parts, 2048 and 952 bytes. Part 2 is not full,
    // so no empty part follows, and data.3 and data.4 of the old set are left over.
    ASSERT_EQ(split("2"), Outcome::Finished);

    // The line about removed files comes before the one about files left alone, and both come at
    // the end of the log.
    EXPECT_EQ(window.lines.end()[-2],
              "Removed " + part(3) + " to " + part(4) + ": left over from the set that this split replaced.");
    EXPECT_EQ(window.lines.back(), "Left " + part(5) + " to " + part(6) + " as they are: not part of this set.");
    EXPECT_FALSE(fs::exists(part(3)));
    EXPECT_FALSE(fs::exists(part(4)));
    EXPECT_EQ(read_file(part(5)), "not from this program");
    window = RecordingWindow();
    // The join shows that the cleaning up took nothing from the new set and that data.5 and data.6
    // do not disturb it.
    EXPECT_EQ(join(), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "out.bin"), input);
}

TEST_F(SetTest, LeftoverThatChangedSinceIsLeftAsItIs) {
    // The old manifest records part 4 as empty; with 7 bytes in it the file no longer matches and
    // must not be deleted.
    write_file(part(4), "changed");
    // A block count of 0 puts the whole input into data.1, so parts 2 to 4 are the candidates for
    // removal.
    ASSERT_EQ(split("0"), Outcome::Finished);
    EXPECT_EQ(window.lines.end()[-2],
              "Removed " + part(2) + " to " + part(3) + ": left over from the set that this split replaced.");
    EXPECT_EQ(window.lines.back(), "Left " + part(4) + " as it is: not part of this set.");
}

// A split of one of the set's own files into that set would write over it while reading it and
// remove the rest as left over: it is refused before anything is written, and the set still joins.
TEST_F(SetTest, SplitOfThePartOrManifestOfItsOwnSetIsRefusedAndTheSetKept) {
    for (const std::string& own : {part(3), dir / "data.sfv"}) {
        // A fresh window for each name, since the refusal must be the single line of its run.
        window = RecordingWindow();
        EXPECT_EQ(run_split(window, {own, dir / "data.zip", "0"}), Outcome::Stopped) << own;
        EXPECT_EQ(window.lines, Lines{"Error: Input file belongs to the set that this split would write."}) << own;
        EXPECT_TRUE(window.prompts.empty()) << own;
    }
    window = RecordingWindow();
    // The join checks each part against the manifest, so it also proves that neither refused split
    // changed the set.
    EXPECT_EQ(join(), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "out.bin"), input);
}

TEST_F(SetTest, ManifestNamedLikeTheInputIsRefusedAndTheInputKept) {
    fs::rename(dir / "input.bin", dir / "data.sfv.bin");
    // The input holds plain bytes, no manifest. The split must refuse because held.zip would put
    // its manifest at held.sfv, where the input lies.
    write_file(dir / "held.sfv", input);
    EXPECT_EQ(run_split(window, {dir / "held.sfv", dir / "held.zip", "1"}), Outcome::Stopped);
    EXPECT_EQ(window.lines, Lines{"Error: Input file belongs to the set that this split would write."});
    EXPECT_TRUE(window.prompts.empty());
    EXPECT_EQ(read_file(dir / "held.sfv"), input);
    EXPECT_FALSE(fs::exists(dir / "held.1"));
}

TEST_F(SetTest, VerifyNamesEachPartAndSaysWhetherTheSetIsWhole) {
    // The verify takes any name of the set, even data.zip, which does not exist: the set is found
    // by its base name.
    EXPECT_EQ(run_verify(window, dir / "data.zip"), Outcome::Finished);
    EXPECT_EQ(window.lines, (Lines{"OK: " + part(1), "OK: " + part(2), "OK: " + part(3), "OK: " + part(4),
                                   "The set is whole: 4 parts, 3000 bytes of input.bin."}));

    fs::remove(part(3));
    write_file(part(5), "x");
    // The window is not replaced between these runs, so the exact comparison also requires each
    // verify to start with an empty log. The verify goes on past the missing part 3 and still
    // reports on part 4.
    EXPECT_EQ(run_verify(window, part(1)), Outcome::Stopped);
    EXPECT_EQ(
        window.lines,
        (Lines{"OK: " + part(1), "OK: " + part(2), "Error: Part 3 file does not exist: " + part(3), "OK: " + part(4),
               "Not part of this set: " + part(5) + " (the manifest lists 4 parts).", "The set is not whole."}));

    // Unlike the join, the verify has nothing to check against without a manifest, so it stops
    // even though parts are there.
    fs::remove(dir / "data.sfv");
    EXPECT_EQ(run_verify(window, part(1)), Outcome::Stopped);
    EXPECT_EQ(window.lines, Lines{"Error: There is no set manifest: " + (dir / "data.sfv")});
}

// Sets without a manifest (another tool's, or an earlier version's) join as before, with warnings.
TEST(SetWithoutManifest, PartShorterThanPartOneFollowedByAnotherIsWarnedOf) {
    TempDir dir;
    write_file(dir / "data.1", "1111");
    // Part 2 holds 2 bytes where part 1 holds 4, and data.3 comes after it: the pattern of a part
    // cut short.
    write_file(dir / "data.2", "22");
    write_file(dir / "data.3", "3333");
    RecordingWindow window;

    // Warned still means that the output is written in full, all 10 bytes of it.
    EXPECT_EQ(run_join(window, {dir / "data.1", dir / "out.bin"}), Outcome::Warned);

    EXPECT_EQ(window.lines.end()[-2], "Output file: " + (dir / "out.bin") + " written (0 K bytes).");
    EXPECT_EQ(window.lines.back(), "Warning: " + (dir / "data.2") + " is shorter than part 1, yet " + (dir / "data.3") +
                                       " follows it: a part may be incomplete.");
    EXPECT_EQ(read_file(dir / "out.bin"), "1111223333");

    // A short last part is the normal end of a set.
    fs::remove(dir / "data.3");
    window.yes_no = {true}; // out.bin is there from the first join
    EXPECT_EQ(run_join(window, {dir / "data.1", dir / "out.bin"}), Outcome::Finished);
}

// On removable media the manifest comes with the last part: the parts joined before it turns up
// are checked once it does.
TEST(SetOnRemovableMedia, PartsJoinedBeforeTheManifestArrivesAreCheckedWhenItDoes) {
    testing::DriveFolders drives;
    const std::string a = drives.on("A:");
    if (!drives.missing().empty())
        GTEST_SKIP() << drives.missing();
    TempDir dir;
    const std::string input = pattern_bytes(2048);
    write_file(dir / "input.bin", input);
    RecordingWindow window;
    // 2048 bytes at 1 block a part give two full parts and an empty data.3. The Windows path style
    // makes "A:" count as a drive on other systems too.
    ASSERT_EQ(run_split(window, {dir / "input.bin", a + "data.zip", "1"}, native_file_system(), PathStyle::Windows),
              Outcome::Finished);
    // The manifest lies on the last diskette, which the user inserts when asked for part 3.
    fs::rename(fs::u8path(a + "data.sfv"), dir.path() / "data.sfv");
    // Plays the user: the notice that asks for data.3 puts the manifest back on the drive, after
    // parts 1 and 2 have been joined.
    const auto insert_last = [&](const std::string& text) {
        if (text.find("data.3") != std::string::npos)
            fs::rename(dir.path() / "data.sfv", fs::u8path(a + "data.sfv"));
    };

    window = RecordingWindow();
    window.on_notice = insert_last;
    EXPECT_EQ(run_join(window, {a + "data.1", dir / "out.bin"}, native_file_system(), PathStyle::Windows),
              Outcome::Finished);
    EXPECT_EQ(read_file(dir / "out.bin"), input);

    // The first join's notice moved the manifest onto the drive, so it is taken away again for the
    // second run.
    fs::rename(fs::u8path(a + "data.sfv"), dir.path() / "data.sfv");
    std::string damaged = read_file(a + "data.2");
    // One flipped bit leaves the size as it was, so the late check has to rest on the CRC of a
    // part already joined.
    damaged[0] ^= 1;
    write_file(a + "data.2", damaged);
    window = RecordingWindow();
    window.on_notice = insert_last;
    window.yes_no = {true}; // out.bin is there from the first join
    EXPECT_EQ(run_join(window, {a + "data.1", dir / "out.bin"}, native_file_system(), PathStyle::Windows),
              Outcome::Stopped);
    EXPECT_EQ(window.lines.size(), 5u);
    // Compares just the start of the line, leaving out the CRC figures that follow.
    EXPECT_EQ(window.lines[3].rfind("Error: Part 2 file is damaged or from another set: " + a + "data.2", 0), 0u);
    EXPECT_EQ(window.lines[4], "Removed the unfinished output file: " + (dir / "out.bin"));
    EXPECT_FALSE(fs::exists(fs::u8path(dir / "out.bin")));
}

} // namespace
} // namespace vorlith::testing
