#include "forms/file_to_open.h"

#include "tests/core/temp_dir.h"
#include "tests/forms/recording_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* window; // "split", "join", "" for none
    std::string path;
    std::string error;
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) {
    *out << c.name;
}

class StartArgumentsRead : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(StartArgumentsRead, ChooseTheWindowByTheNameOrTheOption) {
    const StartArguments read = read_start_arguments(GetParam().arguments);
    EXPECT_EQ(read.error, GetParam().error);
    const std::string window = !read.file ? "" : read.file->window == WorkWindow::Split ? "split" : "join";
    EXPECT_EQ(window, GetParam().window);
    EXPECT_EQ(read.file ? read.file->path : "", GetParam().path);
}

const std::string kPart = native_name("/d/data.3");
const std::string kManifest = native_name("/d/data.sfv");
const std::string kFile = native_name("/d/data.zip");

INSTANTIATE_TEST_SUITE_P(
    Cases, StartArgumentsRead,
    ::testing::Values(ArgumentsCase{"none", {}, "", "", ""},
                      ArgumentsCase{"any_file_splits", {kFile}, "split", kFile, ""},
                      ArgumentsCase{"a_part_joins", {kPart}, "join", kPart, ""},
                      ArgumentsCase{"a_manifest_joins", {kManifest}, "join", kManifest, ""},
                      ArgumentsCase{"split_option_wins_over_the_name", {"--split", kPart}, "split", kPart, ""},
                      ArgumentsCase{"join_option_wins_over_the_name", {"--join", kFile}, "join", kFile, ""},
                      ArgumentsCase{"a_file_named_like_an_option", {"--split", "--x"}, "split", "--x", ""},
                      ArgumentsCase{"option_without_file", {"--join"}, "", "", "vorlith: --join takes a file"},
                      ArgumentsCase{"empty_file_name", {"--split", ""}, "", "", "vorlith: --split takes a file"},
                      ArgumentsCase{"unknown_option", {"--sp", kFile}, "", "", "vorlith: unknown option --sp"},
                      ArgumentsCase{"unknown_option_alone", {"--bogus"}, "", "", "vorlith: unknown option --bogus"},
                      ArgumentsCase{"empty_name", {""}, "", "", "vorlith: an empty file name"},
                      ArgumentsCase{
                          "two_after_an_option", {"--split", kFile, kPart}, "", "", "vorlith: one file at a time"},
                      ArgumentsCase{"two_files", {kFile, kPart}, "", "", "vorlith: one file at a time"}),
    [](const auto& info) { return info.param.name; });

TEST(StartArgumentsRead, AnotherToolsSetOnDiskOpensTheJoinWindow) {
    TempDir dir;
    write_file(dir / "movie.mkv.001", "one");
    write_file(dir / "movie.mkv.crc", "filename=movie.mkv\nsize=3\ncrc32=00000000\n");
    write_file(dir / "xaa", "one");
    write_file(dir / "xab", "two");
    write_file(dir / "notes.001", "no first part before it? it is the first");
    write_file(dir / "report.002", "a part whose first part is lost");
    write_file(dir / "notes.txt", "a file");
    for (const std::string name : {"movie.mkv.001", "movie.mkv.crc", "xab", "notes.001", "report.002"})
        EXPECT_EQ(read_start_arguments({dir / name}).file->window, WorkWindow::Join) << name;
    for (const std::string name : {"notes.txt", "photo.jpg", "xac.jpg"})
        EXPECT_EQ(read_start_arguments({dir / name}).file->window, WorkWindow::Split) << name;
}

// "--help" and "--version" first ask for their answer instead of a window, whatever follows;
// after an option that takes a file they are that file's name.
TEST(StartArguments, HelpAndVersionFirstAreAnsweredInsteadOfAWindow) {
    struct Case {
        std::vector<std::string> arguments;
        bool help, version;
    };
    for (const Case& c :
         {Case{{"--help"}, true, false}, Case{{"--version"}, false, true}, Case{{"--help", kFile}, true, false},
          Case{{kFile}, false, false}, Case{{"--split", "--help"}, false, false}}) {
        const StartArguments read = read_start_arguments(c.arguments);
        EXPECT_EQ(read.help, c.help) << c.arguments[0];
        EXPECT_EQ(read.version, c.version) << c.arguments[0];
        EXPECT_EQ(read.error, "") << c.arguments[0];
        EXPECT_EQ(read.file.has_value(), !c.help && !c.version) << c.arguments[0];
    }
    EXPECT_EQ(std::string(kStartHelp).rfind(std::string(kStartUsage) + "\n", 0), 0u);
}

TEST(Drop, TakesOneFileOnly) {
    EXPECT_EQ(the_one_file({{kFile, false}}), kFile);
    EXPECT_EQ(the_one_file(std::vector<DroppedItem>{}), std::nullopt);
    EXPECT_EQ(the_one_file({{native_name("/d"), true}}), std::nullopt);
    EXPECT_EQ(the_one_file({{kFile, false}, {kPart, false}}), std::nullopt);
}

} // namespace
} // namespace vorlith::testing
