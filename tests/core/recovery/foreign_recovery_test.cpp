// Recovery data (PAR 2.0) over the parts of another tool's set, as par2cmdline or MultiPar make it
// beside them: the join rebuilds lost and damaged parts before it joins, and the verify says
// whether it can. The files are made here with the same format's writer; the command-line tests
// make them with par2 itself.
#include "core/join_procedure.h"
#include "core/recovery/par2_recovery_service.h"
#include "core/recovery/recovery_builder.h"
#include "core/verify_procedure.h"

#include "tests/core/recording_window.h"
#include "tests/core/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

// Sets up an intact set and its recovery data afresh for each test, which then deletes or alters
// parts and runs a join or a verify on what is left. `pieces` keeps the original bytes of each
// part, so a test can derive a damaged copy and later compare the rebuilt file with them. The
// window has no scripted answers, so a failure prompt would get Cancel and a question No.
class ForeignRecovery : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWindow window;
    Par2RecoveryService recovery;
    const std::string input = pattern_bytes(4 * 4096 + 100, 6);
    std::vector<std::string> pieces;

    // movie.mkv.001 ... .005 and recovery data for `count` of them, named as the user chose.
    void SetUp() override {
        std::vector<std::pair<std::string, std::string>> files;
        // 16484 bytes give five parts: 4 * 4096 = 16384 is still below the size, so a fifth pass
        // runs and substr cuts its piece to the last 100 bytes.
        for (std::size_t i = 0; i * 4096 < input.size(); ++i) {
            const std::string name = "movie.mkv.00" + std::to_string(i + 1);
            pieces.push_back(input.substr(i * 4096, 4096));
            write_file(dir / name, pieces.back());
            files.emplace_back(name, dir / name);
        }
        // The 2 is the number of slices that can be rebuilt. Each part here takes up one slice, so
        // two broken parts are the most a test can recover from.
        create_recovery_files(files, dir / "film recovery.par2", 2);
    }
    std::string part(int number) const { return dir / ("movie.mkv.00" + std::to_string(number)); }
    Outcome join() {
        return run_join(window, {part(1), dir / "out.mkv"}, native_file_system(), kNativePathStyle, &recovery);
    }
    // Matches a whole line anywhere in the log, for messages whose position doesn't matter.
    bool has_line(const std::string& line) const {
        return std::find(window.lines.begin(), window.lines.end(), line) != window.lines.end();
    }
};

TEST_F(ForeignRecovery, ChecksTheSetByItsSizesAndDigests) {
    EXPECT_EQ(join(), Outcome::Finished);
    EXPECT_EQ(window.lines.front(), "Recognised: " + part(1) + " to " + part(5) + ", 5 parts (numbered parts); " +
                                        "checked by " + (dir / "film recovery.par2") + ".");
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

// One part lost and one with a flipped bit use up both recovery slices. The damaged part must also
// be right on disk afterwards, not just in the joined output.
TEST_F(ForeignRecovery, JoinRebuildsALostAndADamagedPartFirst) {
    fs::remove(part(2));
    std::string damaged = pieces[3];
    damaged[10] ^= 0x40;
    write_file(part(4), damaged);

    EXPECT_EQ(join(), Outcome::Finished);

    EXPECT_TRUE(has_line("Rebuilt " + part(2) + " from the recovery data."));
    EXPECT_TRUE(has_line("Rebuilt " + part(4) + " from the recovery data."));
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
    EXPECT_EQ(read_file(part(4)), pieces[3]);
}

TEST_F(ForeignRecovery, ADamagedPartFoundWhileJoiningIsRebuiltAndTheJoinStartsAgain) {
    // Same size: only the digest, taken as the bytes pass, finds it.
    std::string damaged = pieces[2];
    damaged[4000] ^= 1;
    write_file(part(3), damaged);

    EXPECT_EQ(join(), Outcome::Finished);

    // The error stays in the log although the run ends as Finished, so it is looked for by its
    // text, while the last line must be that of the completed output.
    EXPECT_TRUE(has_line("Error: Part 3 file is damaged or from another set: " + part(3) +
                         " does not match the MD5 digest that " + (dir / "film recovery.par2") + " records."));
    EXPECT_TRUE(has_line("Rebuilt " + part(3) + " from the recovery data."));
    EXPECT_EQ(window.lines.back(), "Output file: " + (dir / "out.mkv") + " written (16 K bytes).");
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

// Calls run_join itself because join() names part 1, the file removed here. Part 3 serves as the
// way into the set.
TEST_F(ForeignRecovery, ALostFirstPartIsRebuiltFromAnyPartsName) {
    fs::remove(part(1));
    EXPECT_EQ(run_join(window, {part(3), dir / "out.mkv"}, native_file_system(), kNativePathStyle, &recovery),
              Outcome::Finished);
    EXPECT_TRUE(has_line("Rebuilt " + part(1) + " from the recovery data."));
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

// Three lost parts need three slices against the two available. Part 1 is left in place so that
// the join still has the file it is given.
TEST_F(ForeignRecovery, TooMuchLostStopsBeforeAnythingIsWritten) {
    fs::remove(part(2));
    fs::remove(part(3));
    fs::remove(part(4));
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_EQ(window.lines.back(),
              "Error: 3 parts are lost or damaged (3 slices); the recovery data can rebuild 2 slices.");
    EXPECT_FALSE(fs::exists(dir / "out.mkv"));
}

// The missing 100-byte part needs one slice of the two, so a rebuild is possible. The verify still
// ends as Stopped, because the set on disk is not whole, and the advice comes just before that
// verdict.
TEST_F(ForeignRecovery, VerifySaysWhetherTheRecoveryDataCanRebuild) {
    fs::remove(part(5));
    EXPECT_EQ(run_verify(window, part(1), native_file_system(), kNativePathStyle, &recovery), Outcome::Stopped);
    EXPECT_EQ(window.lines.end()[-2], "The recovery data can rebuild the broken parts: the join does before it joins.");
    EXPECT_EQ(window.lines.back(), "The set is not whole.");
}

} // namespace
} // namespace vorlith::testing
