// Recovery data from someone else, beside a set: links planted on the names a rebuild writes,
// recovery files that describe other parts or fewer of them than the manifest, another set's files
// with similar names, and names that would forge status lines. The split, join, verify and repair
// judge the set by its manifest and its recovery data together, write only the set's own names, and
// say the same thing about the same set.
#include "core/join_procedure.h"
#include "core/recovery/par2_recovery_service.h"
#include "core/recovery/par2_repair.h"
#include "core/recovery/recovery_builder.h"
#include "core/recovery/repair_procedure.h"
#include "core/recovery/set_recovery.h"
#include "core/split_procedure.h"
#include "core/verify_procedure.h"

#include "tests/core/recording_window.h"
#include "tests/core/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

class HostileRecovery : public ::testing::Test {
public: // the cases of a table break the set through it
    TempDir dir;
    RecordingWindow window;
    Par2RecoveryService recovery;
    std::string input = pattern_bytes(10 * 1024 + 300, 4); // 6 parts of 2 K, the last short

    void SetUp() override { write_file(dir / "victim.txt", "the user's own file"); }
    // Splits the input into data.1 ... data.6 with recovery data for `parts` parts.
    void split(std::uint32_t parts, const std::string& blocks = "2") {
        write_file(dir / "input.bin", input);
        SplitFields fields{dir / "input.bin", dir / "data.zip", blocks};
        fields.recovery_amount = parts;
        ASSERT_EQ(run_split(window, fields, native_file_system(), kNativePathStyle, &recovery), Outcome::Finished)
            << window.lines.back();
    }
    std::string part(int number) const { return dir / ("data." + std::to_string(number)); }
    Outcome join() {
        return run_join(window, {part(1), dir / "out.bin"}, native_file_system(), kNativePathStyle, &recovery);
    }
    Outcome verify() { return run_verify(window, part(1), native_file_system(), kNativePathStyle, &recovery); }
    Outcome repair() { return run_repair(window, part(1)); }
    // par2_over: recovery data for `count` parts made over the parts `numbers`, as par2 create makes it.
    void par2_over(const std::vector<int>& numbers, std::uint32_t count) {
        std::vector<std::pair<std::string, std::string>> files;
        for (int number : numbers)
            files.emplace_back("data." + std::to_string(number), part(number));
        create_recovery_files(files, dir / "data.par2", count);
    }
    void expect_victim_untouched() { EXPECT_EQ(read_file(dir / "victim.txt"), "the user's own file"); }
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

#ifndef _WIN32 // Windows makes no symbolic links without rights that tests lack (Wine makes none at all): the
               // command-line tests plant them for the Windows program under Wine.

// A rebuilt part is written under a new name beside it: a link planted at "PART.rebuilt" is passed
// over and left, and the part that takes its place is a file, never a link.
TEST_F(HostileRecovery, LinkAtTheRebuiltPartsNameIsNeverWrittenThrough) {
    for (const bool by_join : {false, true}) {
        SCOPED_TRACE(by_join ? "join" : "repair");
        split(2);
        fs::remove(part(2));
        fs::create_symlink("victim.txt", dir.path() / "data.2.rebuilt");
        ASSERT_EQ(by_join ? join() : repair(), Outcome::Finished) << window.lines.back();
        expect_victim_untouched();
        EXPECT_FALSE(fs::is_symlink(part(2)));
        EXPECT_EQ(read_file(part(2)), input.substr(2048, 2048));
        EXPECT_TRUE(fs::is_symlink(dir.path() / "data.2.rebuilt"));
        fs::remove(dir.path() / "data.2.rebuilt");
    }
}

// A part replaced by a link (to a file outside the set, say) is rebuilt as a file in its place: the
// link goes, what it pointed to stays as it was.
TEST_F(HostileRecovery, PartThatIsALinkIsReplacedNotWrittenThrough) {
    split(1);
    fs::remove(part(3));
    fs::create_symlink("victim.txt", part(3));
    ASSERT_EQ(repair(), Outcome::Finished) << window.lines.back();
    EXPECT_EQ(window.lines.front(), "Damaged: " + part(3));
    EXPECT_FALSE(fs::is_symlink(part(3)));
    EXPECT_EQ(read_file(part(3)), input.substr(4096, 2048));
    expect_victim_untouched();
}

// The index and volumes are written under temporary names: links planted there are left alone.
TEST_F(HostileRecovery, LinksAtTheRecoveryFilesTemporaryNamesAreNeverWrittenThrough) {
    for (const char* planted : {"data.par2.tmp", "data.vol0+1.par2.tmp", "data.vol1+1.par2.tmp"})
        fs::create_symlink("victim.txt", dir.path() / planted);
    split(2);
    expect_victim_untouched();
    EXPECT_EQ(window.lines.end()[-2], "Recovery: data.par2 and 2 volumes written; any 2 parts can be rebuilt.");
    for (const char* written : {"data.par2", "data.vol0+1.par2", "data.vol1+1.par2"})
        EXPECT_FALSE(fs::is_symlink(dir.path() / written)) << written;
    fs::remove(part(4));
    EXPECT_EQ(repair(), Outcome::Finished) << window.lines.back();
}

// An empty last part that the manifest alone rebuilds is made new: a dangling link at its name is
// replaced, and its target is not made.
TEST_F(HostileRecovery, EmptyPartMadeAgainOverADanglingLink) {
    input = pattern_bytes(6 * 2048, 8); // six full parts and an empty seventh
    split(1);
    fs::remove(part(7));
    fs::create_symlink("made-through-a-link", part(7));
    ASSERT_EQ(repair(), Outcome::Finished) << window.lines.back();
    EXPECT_FALSE(fs::exists(dir.path() / "made-through-a-link"));
    EXPECT_FALSE(fs::is_symlink(part(7)));
    EXPECT_EQ(fs::file_size(part(7)), 0u);
}

#endif

// A split removes the recovery data of the set it replaces, and nothing else: not another set's
// index or volumes whose name begins like its own ("photos.volume2" is a set of its own), nor a file
// named like one of its volumes that belongs to another set.
TEST_F(HostileRecovery, SplitRemovesOnlyItsOwnSetsVolumes) {
    split(3); // data.par2, data.vol0+1.par2, data.vol1+2.par2
    write_file(dir / "extra.bin", pattern_bytes(3000, 9));
    create_recovery_files({{"extra.bin", dir / "extra.bin"}}, dir / "data.volume2.par2", 2);
    create_recovery_files({{"extra.bin", dir / "extra.bin"}}, dir / "elsewhere.par2", 8);
    fs::rename(dir.path() / "elsewhere.vol3+4.par2", dir.path() / "data.vol3+4.par2"); // named like ours
    const std::string foreign_volume = read_file(dir / "data.vol3+4.par2");

    split(1); // the new set has one volume: the earlier set's are removed, the others stay
    EXPECT_FALSE(fs::exists(dir.path() / "data.vol1+2.par2"));
    for (const char* kept : {"data.volume2.par2", "data.volume2.vol0+1.par2", "data.volume2.vol1+1.par2"})
        EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
    EXPECT_EQ(read_file(dir / "data.vol3+4.par2"), foreign_volume);
    // The reader leaves that file out with a line, and the set still rebuilds.
    fs::remove(part(5));
    EXPECT_EQ(repair(), Outcome::Finished);
    EXPECT_EQ(window.lines.front(), "data.vol3+4.par2 holds recovery data of another set; it was left out.");
}

TEST(RecoveryVolumeNames, ExactlyTheStemVolDigitsPlusDigitsPar2) {
    for (const char* name : {"photos.vol0+1.par2", "photos.vol00+01.par2", "photos.vol127+128.par2",
                             "photos.VOL0+1.PAR2", "photos.vol0+1.Par2"})
        EXPECT_TRUE(is_recovery_volume_name(name, "photos.par2", PathStyle::Posix)) << name;
    for (const char* name : {"photos.volume2.par2", "photos.volume2.vol0+1.par2", "photos.vol.par2",
                             "photos.vol+1.par2", "photos.vol1+.par2", "photos.vol1-2.par2", "photos.vol1+2.par2.tmp",
                             "photos.vol1+2.par", "photosvol1+2.par2", "Photos.vol1+2.par2", "photos.par2"})
        EXPECT_FALSE(is_recovery_volume_name(name, "photos.par2", PathStyle::Posix)) << name;
    // On Windows, names that differ in the case of their letters are one file.
    EXPECT_TRUE(is_recovery_volume_name("Photos.vol1+2.PAR2", "photos.par2", PathStyle::Windows));
}

// Recovery data that covers fewer parts than the manifest lists (par2 create over parts 1 to 4 of
// 6): a lost part it does not cover is named and never called whole; one it covers is rebuilt.
TEST_F(HostileRecovery, PartNotCoveredByTheRecoveryDataIsReportedNeverWhole) {
    split(0);
    par2_over({1, 2, 3, 4}, 1);
    const std::string not_covered =
        "Error: The recovery data does not cover " + part(5) + ", which is missing: it cannot be rebuilt.";
    fs::remove(part(5));
    EXPECT_EQ(repair(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{"Missing: " + part(5), not_covered}));
    EXPECT_EQ(verify(), Outcome::Stopped);
    EXPECT_EQ(window.lines.end()[-2], "The recovery data cannot rebuild the set: " + not_covered.substr(7));
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{not_covered}));
    EXPECT_FALSE(fs::exists(dir.path() / "out.bin"));

    split(0);
    par2_over({1, 2, 3, 4}, 1);
    fs::remove(part(2));
    EXPECT_EQ(repair(), Outcome::Finished);
    EXPECT_EQ(window.lines, (Lines{"Missing: " + part(2), "Rebuilt " + part(2) + " from the recovery data.",
                                   "The set is whole again."}));
}

// An index whose Main packet lists no files covers nothing: with the manifest a lost part is named
// as not covered; without it, the recovery data says nothing about the set, which is not called whole.
TEST_F(HostileRecovery, RecoveryDataThatListsNoFilesCoversNothing) {
    split(0);
    const Par2Description empty = par2_describe(2048, {});
    write_file(dir / "data.par2", par2_critical_packets(empty));
    fs::remove(part(3));
    EXPECT_EQ(repair(), Outcome::Stopped);
    EXPECT_EQ(window.lines.back(),
              "Error: The recovery data does not cover " + part(3) + ", which is missing: it cannot be rebuilt.");
    fs::remove(dir.path() / "data.sfv");
    EXPECT_EQ(repair(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{"Error: The recovery data describes none of the set's parts: data.par2"}));
}

// Another set's recovery files beside a whole set (same names, same part sizes, other bytes): the
// set is whole, as the verify says, and the recovery data is said not to match; beside a broken
// set it rebuilds nothing.
TEST_F(HostileRecovery, AnotherSetsRecoveryDataBesideTheSet) {
    split(0);
    const std::string original = input;
    input = pattern_bytes(input.size(), 9);
    split(2);
    std::vector<std::string> others;
    for (const char* name : {"data.par2", "data.vol0+1.par2", "data.vol1+1.par2"}) {
        fs::rename(dir.path() / name, dir.path() / (std::string(name) + ".other"));
        others.push_back(name);
    }
    input = original;
    split(0);
    for (const std::string& name : others)
        fs::rename(dir.path() / (name + ".other"), dir.path() / name);

    EXPECT_EQ(verify(), Outcome::Finished);
    EXPECT_EQ(repair(), Outcome::Finished);
    EXPECT_EQ(window.lines, (Lines{"The recovery data does not match the set's parts: data.par2",
                                   "The set is whole: nothing to rebuild."}));
    fs::remove(part(4));
    EXPECT_EQ(repair(), Outcome::Stopped);
    EXPECT_EQ(window.lines,
              (Lines{"Missing: " + part(4), "Error: The recovery data does not match the set's parts: data.par2"}));
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_FALSE(fs::exists(part(4)));
}

// A name stored in the recovery data reaches a status line with its control characters escaped:
// it cannot end the line or make up one of the program's own.
TEST_F(HostileRecovery, StoredNamesAreShownWithControlCharactersEscaped) {
    split(0);
    fs::remove(dir.path() / "data.sfv");
    write_file(dir / "other.bin", pattern_bytes(2000, 5));
    create_recovery_files({{"data.1", part(1)}, {"x\nThe set is whole again.", dir / "other.bin"}}, dir / "data.par2",
                          1);
    EXPECT_EQ(repair(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{"Missing: x\\x0AThe set is whole again.",
                                   "Error: The recovery data names x\\x0AThe set is whole again., which is not a part "
                                   "of this set."}));
    for (const std::string& line : window.lines)
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// Every volume holds the set's description, as the reference client writes its own: with the
// index lost, any one volume serves.
TEST_F(HostileRecovery, AnyOneVolumeDescribesTheSet) {
    split(3); // data.par2, data.vol0+1.par2, data.vol1+2.par2
    const Par2Set whole = read_par2_set({dir / "data.par2"});
    for (const char* volume : {"data.vol0+1.par2", "data.vol1+2.par2"}) {
        const Par2Set alone = read_par2_set({dir / volume});
        EXPECT_EQ(alone.description.set_id, whole.description.set_id) << volume;
        EXPECT_EQ(alone.description.files.size(), 6u) << volume;
        EXPECT_TRUE(alone.notes.empty()) << volume;
    }
    fs::remove(dir.path() / "data.par2");
    fs::remove(dir.path() / "data.vol0+1.par2");
    fs::remove(part(2));
    fs::remove(part(6));
    ASSERT_EQ(repair(), Outcome::Finished) << window.lines.back();
    EXPECT_EQ(read_file(part(2)), input.substr(2048, 2048));
    // The join finds it too.
    fs::remove(part(1));
    ASSERT_EQ(join(), Outcome::Finished) << window.lines.back();
    EXPECT_EQ(read_file(dir / "out.bin"), input);
}

// With the manifest gone and a part lost, recovery data that describes every part rebuilds it
// before the join writes anything: no short output is ever reported as written.
TEST_F(HostileRecovery, JoinWithoutManifestUsesTheRecoveryData) {
    split(1);
    fs::remove(dir.path() / "data.sfv");
    fs::remove(part(4));
    ASSERT_EQ(join(), Outcome::Finished) << window.lines.back();
    EXPECT_EQ(window.lines.front(), "Rebuilt " + part(4) + " from the recovery data.");
    EXPECT_EQ(read_file(dir / "out.bin"), input);
    fs::remove(dir.path() / "out.bin");
    fs::remove(part(4));
    fs::remove(part(5));
    EXPECT_EQ(join(), Outcome::Stopped);
    EXPECT_EQ(window.lines, (Lines{"Error: 2 parts are lost or damaged; the recovery data can rebuild 1."}));
    EXPECT_FALSE(fs::exists(dir.path() / "out.bin"));
}

// A part found damaged while the join copies it is cut off the output and rebuilt, and the join
// goes on from that part: one "Writing file:" line, every part read once, in order.
TEST_F(HostileRecovery, JoinGoesOnFromTheRebuiltPart) {
    split(1);
    std::string damaged = read_file(part(3));
    damaged[100] ^= 1;
    write_file(part(3), damaged);
    ASSERT_EQ(join(), Outcome::Finished) << window.lines.back();
    const std::string out = dir / "out.bin";
    EXPECT_EQ(window.lines,
              (Lines{"Writing file: " + out, "File part: " + part(1) + " read (2 K bytes).",
                     "File part: " + part(2) + " read (2 K bytes).", "Rebuilt " + part(3) + " from the recovery data.",
                     "File part: " + part(3) + " read (2 K bytes).", "File part: " + part(4) + " read (2 K bytes).",
                     "File part: " + part(5) + " read (2 K bytes).", "File part: " + part(6) + " read (0 K bytes).",
                     "Output file: " + out + " written (10 K bytes)."}));
    EXPECT_EQ(read_file(out), input);
}

// What verify says the recovery data can do is what repair then does, in every case.
struct AgreeCase {
    const char* what;
    std::function<void(HostileRecovery&)> break_set;
    bool rebuildable;
};

TEST_F(HostileRecovery, VerifyAndRepairAgree) {
    const AgreeCase cases[] = {
        {"one part lost", [](HostileRecovery& t) { fs::remove(t.part(2)); }, true},
        {"two parts lost",
         [](HostileRecovery& t) {
             fs::remove(t.part(2));
             fs::remove(t.part(3));
         },
         false},
        {"a part not covered",
         [](HostileRecovery& t) {
             t.par2_over({1, 2, 3, 4}, 1);
             fs::remove(t.part(5));
         },
         false},
        {"another file of the recovery data lost",
         [](HostileRecovery& t) {
             write_file(t.dir / "other.bin", pattern_bytes(2000, 5));
             create_recovery_files({{"data.1", t.part(1)}, {"data.2", t.part(2)}, {"other.bin", t.dir / "other.bin"}},
                                   t.dir / "data.par2", 2);
             fs::remove(t.dir.path() / "other.bin");
             fs::remove(t.part(2));
         },
         false},
    };
    for (const AgreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        split(1);
        c.break_set(*this);
        ASSERT_EQ(verify(), Outcome::Stopped);
        const std::string said = window.lines.end()[-2];
        EXPECT_EQ(said.rfind("The recovery data can rebuild", 0) == 0, c.rebuildable) << said;
        EXPECT_EQ(repair(), c.rebuildable ? Outcome::Finished : Outcome::Stopped) << window.lines.back();
        if (!c.rebuildable) {
            EXPECT_EQ("The recovery data cannot rebuild the set: " + window.lines.back().substr(7), said);
        }
    }
}

} // namespace
} // namespace vorlith::testing
