// The real vorlith.exe started with a file, as Explorer's menu, "Send to" and a command line start
// it: the main window shows, and over it the work window for the file with its fields filled.
#include "forms/file_to_open.h"
#include "resources/resource_ids.h"
#include "tests/core/temp_dir.h"
#include "tests/win32/started_program.h"
#include "tests/win32/window_driver.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

std::wstring quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

std::wstring program() {
    return quoted(build_folder() + L"\\vorlith.exe");
}

struct FileCase {
    const char* name;
    std::string before; // an option before the file, or nothing
    std::string file;   // in the test's folder
    std::wstring window_class;
    std::string first_field; // in the test's folder
    std::string output;      // in the test's folder
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

class StartedWithAFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(StartedWithAFile, OpensItsWorkWindowOverTheMainWindow) {
    const FileCase& c = GetParam();
    TempDir dir;
    for (const char* name : {"données.bin", "données.1", "données.2", "données.3", "données.sfv"})
        write_file(dir / name, "data");
    const std::wstring option = c.before.empty() ? L"" : wide(c.before) + L" ";
    StartedProgram vorlith(program() + L" " + option + quoted(wide(dir / c.file)));
    ASSERT_TRUE(vorlith.started());
    const HWND main_window = vorlith.window_of_class(L"TMain_form");
    const HWND work_window = vorlith.window_of_class(c.window_class);
    ASSERT_NE(main_window, nullptr);
    ASSERT_NE(work_window, nullptr);
    const bool split = c.window_class == L"TForm1";
    EXPECT_EQ(text_in(control(work_window, split ? SPLIT_Input_filename : JOIN_Part1filename)),
              wide(dir / c.first_field));
    EXPECT_EQ(text_in(control(work_window, split ? SPLIT_Output_filename : JOIN_output_filename)),
              wide(dir / c.output));
    EXPECT_FALSE(::IsWindowEnabled(main_window)) << "the work window is modal over it";
    // Closed as a user closes them, the program ends as it always does.
    ::PostMessageW(work_window, WM_CLOSE, 0, 0);
    ::PostMessageW(main_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(vorlith.exit_code(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartedWithAFile,
    ::testing::Values(FileCase{"AnyFileToSplit", "", "données.bin", L"TForm1", "données.bin", "données"},
                      FileCase{"APartToJoin", "", "données.3", L"TForm2", "données.1", "données.zip"},
                      FileCase{"AManifestToJoin", "", "données.sfv", L"TForm2", "données.1", "données.zip"},
                      FileCase{"SplitChosen", "--split", "données.sfv", L"TForm1", "données.sfv", "données"},
                      FileCase{"JoinChosen", "--join", "données.2", L"TForm2", "données.1", "données.zip"}),
    [](const auto& info) { return info.param.name; });

// A file that does not exist is named in a notice first; then its work window opens with it, as
// for any other file.
TEST(StartedWithAMissingFile, SaysSoThenOpensTheSplitWindowWithIt) {
    TempDir dir;
    StartedProgram vorlith(program() + L" " + quoted(wide(dir / "missing.bin")));
    ASSERT_TRUE(vorlith.started());
    const HWND notice = vorlith.window_of_class(L"#32770");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(text_in(notice), L"Vorlith");
    EXPECT_EQ(text_in(::GetWindow(notice, GW_CHILD)),
              L"Error: The file does not exist:\r\n" + wide(dir / "missing.bin"));
    ::PostMessageW(notice, WM_COMMAND, IDOK, 0);
    const HWND work_window = vorlith.window_of_class(L"TForm1");
    ASSERT_NE(work_window, nullptr);
    EXPECT_EQ(text_in(control(work_window, SPLIT_Input_filename)), wide(dir / "missing.bin"));
    EXPECT_EQ(text_in(control(work_window, SPLIT_Output_filename)), wide(dir / "missing"));
    ::PostMessageW(work_window, WM_CLOSE, 0, 0);
    ::PostMessageW(vorlith.window_of_class(L"TMain_form"), WM_CLOSE, 0, 0);
    EXPECT_EQ(vorlith.exit_code(), 0u);
}

// A windowed program has no console to answer --help and --version on: each answer is a message box
// of the program's title, and the program ends with exit code 0 once it is closed, without a main
// window.
TEST(StartedForHelpOrVersion, AnswersInAMessageBoxAndEndsWithCode0) {
    for (const std::wstring option : {L"--help", L"--version"}) {
        StartedProgram vorlith(program() + L" " + option);
        ASSERT_TRUE(vorlith.started());
        const HWND box = vorlith.window_of_class(L"#32770");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(text_in(box), L"Vorlith");
        const std::wstring text = text_in(::GetDlgItem(box, 0xFFFF));
        if (option == L"--help")
            EXPECT_EQ(text + L"\n", wide(kStartHelp));
        else
            EXPECT_TRUE(text.rfind(L"vorlith ", 0) == 0 && text.size() > 8 && std::iswdigit(text[8])) << text;
        EXPECT_EQ(vorlith.window_of_class(L"TMain_form", std::chrono::seconds(0)), nullptr);
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(vorlith.exit_code(), 0u);
    }
}

struct RefusalCase {
    const char* name;
    std::wstring arguments;
    std::string error;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class StartedWithBadArguments : public ::testing::TestWithParam<RefusalCase> {};

// A windowed program has no console: the refusal and the usage are in its error box, and the
// program ends with exit code 2 once it is answered, without a main window.
TEST_P(StartedWithBadArguments, ShowsTheUsageInTheErrorBoxAndEndsWithCode2) {
    const RefusalCase& c = GetParam();
    StartedProgram vorlith(program() + L" " + c.arguments);
    ASSERT_TRUE(vorlith.started());
    const HWND box = vorlith.window_of_class(L"#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text_in(box), L"Vorlith");
    EXPECT_EQ(text_in(::GetDlgItem(box, 0xFFFF)), wide(c.error + "\n" + kStartUsage + "."));
    EXPECT_EQ(vorlith.window_of_class(L"TMain_form", std::chrono::seconds(0)), nullptr);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(vorlith.exit_code(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartedWithBadArguments,
                         ::testing::Values(RefusalCase{"UnknownOption", L"--bogus", "vorlith: unknown option --bogus"},
                                           RefusalCase{"TwoFiles", L"a.bin b.bin", "vorlith: one file at a time"},
                                           RefusalCase{"ChoiceWithoutAFile", L"--join",
                                                       "vorlith: --join takes a file"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vorlith::testing
