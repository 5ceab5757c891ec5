// The split's recovery data and the join, verify and repair that use it, run on real files with a
// recording window.
#include "core/join_procedure.h"
#include "core/recovery/par2_recovery_service.h"
#include "core/recovery/recovery_builder.h"
#include "core/recovery/repair_procedure.h"
#include "core/split_procedure.h"
#include "core/verify_procedure.h"

#include "tests/core/recording_window.h"
#include "tests/core/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

class SetRecoveryTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWindow window;
    Par2RecoveryService recovery;
    std::string input = pattern_bytes(10 * 1024 + 300, 4); // 6 parts of 2 K, the last short

    // Splits the input into data.1 ... data.6 with recovery data for `parts` parts.
    void split(std::uint32_t parts) {
        write_file(dir / "input.bin", input);
        SplitFields fields{dir / "input.bin", dir / "data.zip", "2"};
        fields.recovery_amount = parts;
        ASSERT_EQ(run_split(window, fields, native_file_system(), kNativePathStyle, &recovery), Outcome::Finished)
            << window.lines.back();
    }
    std::string part(int number) const { return dir / ("data." + std::to_string(number)); }
    void damage(int number) {
        std::string bytes = read_file(part(number));
        bytes[7] ^= 0x20;
        write_file(part(number), bytes);
    }
    Outcome join() {
        return run_join(window, {part(1), dir / "out.bin"}, native_file_system(), kNativePathStyle, &recovery);
    }
    std::string rebuilt_line(int number) const { return "Rebuilt " + part(number) + " from the recovery data."; }
};

TEST_F(SetRecoveryTest, SplitWritesRecoveryDataAndNamesItInTheManifest) {
    split(2);
    EXPECT_EQ(window.lines.end()[-2], "Recovery: data.par2 and 2 volumes written; any 2 parts can be rebuilt.");
    EXPECT_TRUE(fs::exists(dir / "data.vol0+1.par2"));
    EXPECT_TRUE(fs::exists(dir / "data.vol1+1.par2"));
    EXPECT_NE(read_file(dir / "data.sfv").find("; recovery: data.par2\r\n"), std::string::npos);
}

// Parts missing, cut short and damaged are rebuilt and the join goes on; its output is still
// checked against the manifest before its last line. A join started again after a rebuild does not
// ask about the output file that it made itself.
TEST_F(SetRecoveryTest, JoinRebuildsBrokenPartsAndGoesOn) {
    struct Case {
        std::vector<int> removed, cut, damaged;
        Lines rebuilt;
    };
    const Case cases[] = {
        {{3}, {}, {}, {rebuilt_line(3)}},
        {{1}, {6}, {}, {rebuilt_line(1), rebuilt_line(6)}},
        {{}, {}, {2, 5}, {rebuilt_line(2), rebuilt_line(5)}}, // found by their CRCs while joining
    };
    for (const Case& c : cases) {
        fs::remove(dir / "out.bin");
        split(2);
        for (int number : c.removed)
            fs::remove(part(number));
        for (int number : c.cut)
            fs::resize_file(part(number), 100);
        for (int number : c.damaged)
            damage(number);
        ASSERT_EQ(join(), Outcome::Finished) << window.lines.back();
        for (const std::string& line : c.rebuilt)
            EXPECT_NE(std::find(window.lines.begin(), window.lines.end(), line), window.lines.end()) << line;
        EXPECT_EQ(window.lines.back(), "Output file: " + (dir / "out.bin") + " written (10 K bytes).");
        EXPECT_EQ(read_file(dir / "out.bin"), input);
        for (const std::string& event : window.events)
            EXPECT_NE(event.rfind("question: ", 0), 0u) << event;
    }
}

TEST_F(SetRecoveryTest, TooMuchLostSaysHowManyAndWritesNothing) {
    split(2);
    fs::remove(part(2));
    fs::resize_file(part(4), 10);
    damage(6);
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{"Error: 3 parts are lost or damaged; the recovery data can rebuild 2."}));
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
    EXPECT_FALSE(fs::exists(part(2)));
    EXPECT_EQ(fs::file_size(part(4)), 10u);

    EXPECT_EQ(run_verify(window, part(1), native_file_system(), kNativePathStyle, &recovery), Outcome::Stopped);
    EXPECT_EQ(window.lines.end()[-2], "The recovery data cannot rebuild the set: 3 parts are lost or damaged; the "
                                      "recovery data can rebuild 2.");
    EXPECT_EQ(window.lines.back(), "The set is not whole.");
}

TEST_F(SetRecoveryTest, VerifySaysABrokenSetCanBeRebuiltAndRepairRebuildsItInPlace) {
    split(2);
    fs::remove(part(5));
    damage(1);
    EXPECT_EQ(run_verify(window, part(1), native_file_system(), kNativePathStyle, &recovery), Outcome::Stopped);
    EXPECT_EQ(window.lines.end()[-2], "The recovery data can rebuild the 2 broken parts: vorlith-cli repair rebuilds "
                                      "them in place, and the join does before it joins.");
    EXPECT_EQ(run_repair(window, part(3)), Outcome::Finished);
    EXPECT_EQ(window.lines, (Lines{"Damaged: " + part(1), "Missing: " + part(5), rebuilt_line(1), rebuilt_line(5),
                                   "The set is whole again."}));
    EXPECT_EQ(run_verify(window, part(1)), Outcome::Finished);
    EXPECT_EQ(run_repair(window, part(1)), Outcome::Finished);
    EXPECT_EQ(window.lines, (Lines{"The set is whole: nothing to rebuild."}));
}

// Recovery data that describes other bytes than the manifest (here made over changed parts) rebuilds
// parts that the manifest's CRC refuses: nothing is replaced and nothing joined.
TEST_F(SetRecoveryTest, RebuiltPartThatTheManifestRefusesReplacesNothing) {
    split(1);
    const std::string original = read_file(part(2));
    damage(2);
    std::vector<std::pair<std::string, std::string>> parts;
    for (int number = 1; number <= 6; ++number)
        parts.emplace_back("data." + std::to_string(number), part(number));
    create_recovery_files(parts, dir / "data.par2", 1);
    fs::remove(part(2));
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{"Error: The rebuilt data.2 does not match the set's checksum."}));
    EXPECT_FALSE(fs::exists(part(2)));
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".rebuilt"), std::string::npos) << entry.path();
}

TEST_F(SetRecoveryTest, WithoutRecoveryDataTheJoinIsAsBefore) {
    split(0);
    EXPECT_FALSE(fs::exists(dir / "data.par2"));
    fs::remove(part(3));
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{"Error: Part 3 file does not exist: " + part(3)}));
    // A later split without recovery data removes the recovery data of the set it replaces.
    split(1);
    split(0);
    EXPECT_EQ(window.lines.back(),
              "Removed data.par2 and its volumes: left over from the set that this split replaced.");
    EXPECT_FALSE(fs::exists(dir / "data.par2"));
    EXPECT_FALSE(fs::exists(dir / "data.vol0+1.par2"));
}

// An input of whole parts ends in an empty part, which the recovery data leaves out (as the
// reference client does) and the manifest alone rebuilds.
TEST_F(SetRecoveryTest, EmptyLastPartIsRebuiltFromTheManifest) {
    input = pattern_bytes(6 * 2048, 8);
    split(1);
    ASSERT_EQ(fs::file_size(part(7)), 0u);
    fs::remove(part(7));
    fs::remove(part(2));
    ASSERT_EQ(join(), Outcome::Finished) << window.lines.back();
    EXPECT_EQ(window.lines[0], rebuilt_line(2));
    EXPECT_EQ(window.lines[1], rebuilt_line(7));
    EXPECT_EQ(read_file(dir / "out.bin"), input);
}

// Sums taken while the split's bytes pass, in pieces of any length, make the same files as sums
// taken from the parts afterwards; bytes other than the planned ones make none.
TEST_F(SetRecoveryTest, SumsTakenAsTheBytesPassMakeTheSameRecoveryData) {
    write_file(dir / "input.bin", input);
    const auto feed = [&](RecoveryService::Stream& stream, int changed_part) {
        for (int number = 1; number <= 6; ++number) {
            std::string bytes = input.substr(static_cast<std::size_t>(number - 1) * 2048, 2048);
            if (number == changed_part)
                bytes[100] ^= 1;
            write_file(part(number), bytes);
            stream.begin_part(number);
            for (std::size_t at = 0; at < bytes.size(); at += 333)
                stream.bytes(bytes.data() + at, std::min<std::size_t>(333, bytes.size() - at));
            stream.end_part();
        }
    };
    std::vector<std::string> names;
    for (int number = 1; number <= 6; ++number)
        names.push_back(part(number));
    auto stream = recovery.stream(dir / "input.bin", std::int64_t(input.size()), 2048, dir / "data.zip", 2);
    ASSERT_TRUE(stream);
    feed(*stream, 0);
    const auto written = stream->write(names);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->line, "Recovery: data.par2 and 2 volumes written; any 2 parts can be rebuilt.");
    const Lines streamed = {read_file(dir / "data.par2"), read_file(dir / "data.vol0+1.par2"),
                            read_file(dir / "data.vol1+1.par2")};
    recovery.write(names, dir / "data.zip", 2);
    EXPECT_EQ(streamed, (Lines{read_file(dir / "data.par2"), read_file(dir / "data.vol0+1.par2"),
                               read_file(dir / "data.vol1+1.par2")}));

    auto changed = recovery.stream(dir / "input.bin", std::int64_t(input.size()), 2048, dir / "data.zip", 2);
    ASSERT_TRUE(changed);
    feed(*changed, 1); // part 1's first 16 KiB differ from the plan
    EXPECT_FALSE(changed->write(names));
    // Sums too large for memory are not taken as the bytes pass.
    EXPECT_FALSE(recovery.stream(dir / "input.bin", std::int64_t(input.size()), 2048, dir / "data.zip", 40000));
}

TEST_F(SetRecoveryTest, ChoiceOfAShareOfTheParts) {
    write_file(dir / "input.bin", input);
    SplitFields fields{dir / "input.bin", dir / "data.zip", "1"}; // 11 parts
    fields.recovery_amount = 10;
    fields.recovery_percent = true;
    ASSERT_EQ(run_split(window, fields, native_file_system(), kNativePathStyle, &recovery), Outcome::Finished);
    EXPECT_EQ(window.lines.end()[-2], "Recovery: data.par2 and 2 volumes written; any 2 parts can be rebuilt.");
}

} // namespace
} // namespace vorlith::testing
