// Names as users give them: in any script, and in the Windows style with drive letters and network
// names, reach the files they name through the split and the join.
#include "core/join_procedure.h"
#include "core/split_procedure.h"

#include "drive_folders.h"
#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

std::string in(const std::string& folder, const std::string& name) {
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
        names.insert(entry.path().filename().u8string());
    return names;
}

TEST(FileNames, NamesInAnyScriptReachTheirFiles) {
    TempDir dir;
    const std::string folder = dir / "ü.dir";
    fs::create_directory(fs::u8path(folder));
    const std::string input = pattern_bytes(5000);
    write_file(dir / "Eingabe ä.bin", input);
    RecordingWindow window;

    ASSERT_EQ(run_split(window, {dir / "Eingabe ä.bin", in(folder, "bäckup 日本.zip"), "2"}), Outcome::Finished);
    EXPECT_EQ(window.lines.at(1), "File: " + in(folder, "bäckup 日本.1") + " written (2 K bytes written)");
    EXPECT_EQ(names_in(folder),
              (std::set<std::string>{"bäckup 日本.1", "bäckup 日本.2", "bäckup 日本.3", "bäckup 日本.sfv"}));

    ASSERT_EQ(run_join(window, {in(folder, "bäckup 日本.3"), dir / "zurück.bin"}), Outcome::Finished);
    EXPECT_EQ(window.lines.front(), "Writing file: " + (dir / "zurück.bin"));
    EXPECT_EQ(read_file(dir / "zurück.bin"), input);
}

// The system's own delimiters cut the names: the backslash on Windows, "/" elsewhere.
TEST(FileNames, DotOfAFolderIsNoExtension) {
    TempDir dir;
    const std::string folder = dir / "v1.2";
    fs::create_directory(fs::u8path(folder));
    write_file(dir / "input.bin", "abc");
    RecordingWindow window;

    ASSERT_EQ(run_split(window, {dir / "input.bin", in(folder, "data"), "0"}), Outcome::Finished);

    EXPECT_EQ(names_in(folder), (std::set<std::string>{"data.1", "data.sfv"}));
    EXPECT_EQ(names_in(dir.path().u8string()), (std::set<std::string>{"input.bin", "v1.2"}));
}

TEST(FileNames, DriveLettersAndNetworkNamesRoundTrip) {
    testing::DriveFolders drives;
    const std::string d = drives.on("D:"), share = drives.on(R"(\\a\share)");
    if (!drives.missing().empty())
        GTEST_SKIP() << drives.missing();
    const std::string input = pattern_bytes(300000);
    write_file(share + "data.zip", input);
    RecordingWindow window;

    ASSERT_EQ(run_split(window, {share + "data.zip", d + "data.zip", "100"}, native_file_system(), PathStyle::Windows),
              Outcome::Finished);
    EXPECT_EQ(window.lines,
              (Lines{"Copying 292 K bytes...", "File: " + d + "data.1 written (100 K bytes written)",
                     "File: " + d + "data.2 written (100 K bytes written)",
                     "File: " + d + "data.3 written (93 K bytes written)", "Finished! Total of 292 K bytes written.",
                     "Manifest: " + d + "data.sfv written (3 parts)."}));

    ASSERT_EQ(run_join(window, {d + "data.2", share + "joined.zip"}, native_file_system(), PathStyle::Windows),
              Outcome::Finished);
    EXPECT_EQ(window.lines,
              (Lines{"Writing file: " + share + "joined.zip", "File part: " + d + "data.1 read (100 K bytes).",
                     "File part: " + d + "data.2 read (100 K bytes).", "File part: " + d + "data.3 read (92 K bytes).",
                     "Output file: " + share + "joined.zip written (292 K bytes)."}));
    EXPECT_EQ(read_file(share + "joined.zip"), input);
}

} // namespace
} // namespace vorlith::testing
