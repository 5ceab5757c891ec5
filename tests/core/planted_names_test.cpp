// A set's folder made by someone else: links planted on the names the split writes, a FIFO at a
// part's name, and folders given as the output name. Nothing outside the set's folder is written or
// removed, nothing waits for ever, and a folder as the output name is one line.
#include "core/join_procedure.h"
#include "core/output_name.h"
#include "core/split_procedure.h"

#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

class PlantedNames : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWindow window;
    std::string input = pattern_bytes(5000, 3); // parts of 2 K: data.1 to data.3

    void SetUp() override {
        fs::create_directories(dir.path() / "set");
        write_file(dir / "input.bin", input);
        write_file(dir / "victim.txt", "the user's own file");
    }
    Outcome split() { return run_split(window, {dir / "input.bin", dir / "set/data.zip", "2"}); }
    // plant: a symbolic link named `name` in the set's folder to `target`.
    void plant(const std::string& name, const std::string& target) {
        fs::create_symlink(target, dir.path() / "set" / name);
    }
    void expect_victim_untouched() { EXPECT_EQ(read_file(dir / "victim.txt"), "the user's own file"); }
};

#ifndef _WIN32 // Windows makes no symbolic links without rights that tests lack (Wine makes none at all): the
               // command-line tests plant them for the Windows program under Wine.

// The manifest is written under a temporary name and then renamed: a link planted at either name is
// never written through; one at the temporary name is passed over and left, one at the final name
// is replaced by the manifest itself.
TEST_F(PlantedNames, LinksAtTheManifestsNamesAreNeverWrittenThrough) {
    for (const char* planted : {"data.sfv.new", "data.sfv"}) {
        SCOPED_TRACE(planted);
        fs::remove(dir.path() / "set" / planted);
        plant(planted, "../victim.txt");
        ASSERT_EQ(split(), Outcome::Finished) << window.lines.back();
        expect_victim_untouched();
        EXPECT_FALSE(fs::is_symlink(dir.path() / "set/data.sfv"));
        EXPECT_NE(read_file(dir / "set/data.sfv").find("data.1"), std::string::npos);
        fs::remove(dir.path() / "set" / planted);
    }
    // A dangling link is no free name either: its target is not made.
    plant("data.sfv.new", "../made-through-a-link");
    ASSERT_EQ(split(), Outcome::Finished);
    EXPECT_FALSE(fs::exists(dir.path() / "made-through-a-link"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "set/data.sfv.new"));
}

// A link at a part's name fails the part's create, with the prompt and a reason that says why;
// removing it and answering Retry goes on.
TEST_F(PlantedNames, LinkAtAPartsNameFailsItsCreateWithAReason) {
    plant("data.2", "../victim.txt");
    EXPECT_EQ(split(), Outcome::Abandoned);
    EXPECT_EQ(window.prompts, Lines{"File Create Error"});
    ASSERT_EQ(window.reasons.size(), 1u);
    EXPECT_NE(window.reasons[0].find("a symbolic link has that name"), std::string::npos) << window.reasons[0];
    expect_victim_untouched();

    window.answers = {RetryChoice::Retry};
    window.before_answer = [&](const std::string&) { fs::remove(dir.path() / "set/data.2"); };
    ASSERT_EQ(split(), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "set/data.1") + read_file(dir / "set/data.2") + read_file(dir / "set/data.3"), input);
    expect_victim_untouched();
}

// A FIFO at a part's name has no reader: the create is refused at once instead of waiting for one.
TEST_F(PlantedNames, FifoAtAPartsNameIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "set/data.2").c_str(), 0666), 0);
    EXPECT_EQ(split(), Outcome::Abandoned);
    EXPECT_EQ(window.prompts, Lines{"File Create Error"});
    ASSERT_EQ(window.reasons.size(), 1u);
    EXPECT_NE(window.reasons[0].find("no file"), std::string::npos) << window.reasons[0];
}

// Leftover parts of a replaced set are removed; a link among them is removed itself, never the
// file it points to.
TEST_F(PlantedNames, LeftoverThatIsALinkIsRemovedItself) {
    ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "set/data.zip", "1"}), Outcome::Finished); // 5 parts
    write_file(dir / "victim.txt", read_file(dir / "set/data.5")); // same size as the listed part 5
    fs::remove(dir.path() / "set/data.5");
    plant("data.5", "../victim.txt");
    const std::string kept = read_file(dir / "victim.txt");
    ASSERT_EQ(split(), Outcome::Finished);
    EXPECT_EQ(window.lines.back(), "Removed " + (dir / "set/data.4") + " to " + (dir / "set/data.6") +
                                       ": left over from the set that this split replaced.");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "set/data.5")));
    EXPECT_EQ(read_file(dir / "victim.txt"), kept);
}

#endif

// A folder given as the output name (a name that ends in a folder delimiter, ".", "..", or an
// existing folder) is one line, and nothing is written: no hidden ".1", ".2", ".sfv" inside it.
TEST_F(PlantedNames, FolderAsTheOutputNameIsOneLineAndWritesNothing) {
    fs::create_directories(dir.path() / "outdir");
    const fs::path was = fs::current_path();
    fs::current_path(dir.path());
    for (const std::string& output : {dir / "outdir/", std::string("outdir"), std::string("."), std::string("..")}) {
        SCOPED_TRACE(output);
        EXPECT_EQ(run_split(window, {dir / "input.bin", output, "2"}), Outcome::Stopped);
        EXPECT_EQ(window.lines, Lines{"Error: Output file is a folder; give the name of a file in it."});
    }
    EXPECT_TRUE(fs::is_empty(dir.path() / "outdir"));
    for (const char* hidden : {".1", ".2", ".sfv"})
        EXPECT_FALSE(fs::exists(dir.path() / hidden)) << hidden;
    fs::current_path(was);

    ASSERT_EQ(split(), Outcome::Finished);
    EXPECT_EQ(run_join(window, {dir / "set/data.1", dir / "outdir/"}), Outcome::Stopped);
    EXPECT_EQ(window.lines, Lines{"Error: Output file is a folder; give the name of a file in it."});
    EXPECT_TRUE(fs::is_empty(dir.path() / "outdir"));
}

TEST(OutputName, NamesAFolder) {
    TempDir dir;
    fs::create_directories(dir.path() / "outdir");
    for (const std::string& name : {std::string("/"), std::string("."), std::string(".."), std::string("a/"),
                                    std::string("a/."), dir / "outdir", dir / "outdir/"})
        EXPECT_TRUE(names_a_folder(native_file_system(), name)) << name;
    for (const std::string& name : {std::string("data.zip"), dir / "outdir/data.zip", std::string(".zip")})
        EXPECT_FALSE(names_a_folder(native_file_system(), name)) << name;
    EXPECT_TRUE(names_a_folder(native_file_system(), "C:", PathStyle::Windows));
    EXPECT_TRUE(names_a_folder(native_file_system(), "D:\\out\\", PathStyle::Windows));
}

} // namespace
} // namespace vorlith::testing
