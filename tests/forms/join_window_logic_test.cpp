#include "forms/join_window_logic.h"

#include "core/error_text.h"
#include "core/split_procedure.h"
#include "tests/core/recording_window.h"
#include "tests/core/temp_dir.h"
#include "tests/forms/recording_form.h"

#include <gtest/gtest.h>

namespace vorlith::testing {
namespace {

using Events = std::vector<std::string>;

const std::string kBlankExtension = "notice: Error: you can't specify a blank extension.";
const std::string kDialog = "dialog: Part 1 files=*.1, First parts of other tools' sets=*.001;*.000;*aa;*00, Check "
                            "files of sets=*.crc;*.check;*.sfv;*.md5;*.sha1;*.sha256;*.sha512;*SUMS, All files=*.*, "
                            "extension=1, must exist=yes, name=*.*";
const std::string kNoPart1 = "notice: Error: You need to enter a part 1 filename.\rHint, use the \"Browse\" button.";

// A join window's logic over a recording double whose fields start with the stored initial texts.
struct JoinForm {
    RecordingForm<JoinField> view{{{JoinField::Part1filename, "Part 1 filename"},
                                   {JoinField::output_filename, "Output filename"},
                                   {JoinField::extension, "zip"}}};
    JoinWindowLogic logic{view, view};

    std::string operator[](JoinField field) const { return view.texts.at(field); }
};

struct ExitCase {
    const char* name;
    std::string extension;
    std::string part1;
    Events events; // the output field starts with "Output filename"
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class Part1Exit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Part1Exit, AppliesTheExtensionRule) {
    JoinForm form;
    form.view.texts[JoinField::extension] = GetParam().extension;
    form.view.texts[JoinField::Part1filename] = GetParam().part1;

    form.logic.suggest_output_name();

    EXPECT_EQ(form.view.events, GetParam().events);
    EXPECT_EQ(form[JoinField::Part1filename], GetParam().part1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Part1Exit,
    ::testing::Values(
        ExitCase{"part1_extension_replaced",
                 "zip",
                 native_name("D:/parts/backup.1"),
                 {"set output_filename: " + native_name("D:/parts/backup.zip")}},
        ExitCase{"only_the_last_extension", "zip", "backup.tar.1", {"set output_filename: backup.tar.zip"}},
        ExitCase{"no_extension_appended", "zip", "backup", {"set output_filename: backup.zip"}},
        ExitCase{"dot_in_a_folder_kept",
                 "zip",
                 native_name("D:/old.dir/backup"),
                 {"set output_filename: " + native_name("D:/old.dir/backup.zip")}},
        ExitCase{"leading_dot_written_back_first",
                 ".zip",
                 "backup.1",
                 {"set extension: zip", "set output_filename: backup.zip"}},
        ExitCase{"two_leading_dots_keep_one",
                 "..zip",
                 "backup.1",
                 {"set extension: .zip", "set output_filename: backup..zip"}},
        ExitCase{"single_dot_gives_a_bare_dot", ".", "backup.1", {"set extension: ", "set output_filename: backup."}},
        ExitCase{"blank_extension_only_notice", "", "backup.1", {kBlankExtension}},
        ExitCase{"blank_extension_comes_before_the_prompt_text", "", "Part 1 filename", {kBlankExtension}},
        ExitCase{
            "prompt_text_notice_after_the_dot_removal", ".zip", "Part 1 filename", {"set extension: zip", kNoPart1}},
        ExitCase{"prompt_text_in_other_capitals_is_a_name",
                 "zip",
                 "part 1 Filename",
                 {"set output_filename: part 1 Filename.zip"}},
        ExitCase{"blank_after_the_prompt_text_is_a_name",
                 "zip",
                 "Part 1 filename ",
                 {"set output_filename: Part 1 filename .zip"}},
        ExitCase{"emptied_field_gives_the_extension_alone", "zip", "", {"set output_filename: .zip"}}),
    [](const auto& info) { return info.param.name; });

struct ButtonCase {
    const char* name;
    std::string output;
    std::string extension;
    int presses;
    std::string output_after;
    Events notices;
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class ExtensionButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ExtensionButton, AppliesTheExtensionToTheOutputAsItStands) {
    JoinForm form;
    form.view.texts[JoinField::output_filename] = GetParam().output;
    form.view.texts[JoinField::extension] = GetParam().extension;

    for (int i = 0; i < GetParam().presses; ++i)
        form.logic.change_extension();

    EXPECT_EQ(form[JoinField::output_filename], GetParam().output_after);
    Events notices;
    for (const std::string& event : form.view.events)
        if (event.rfind("notice: ", 0) == 0)
            notices.push_back(event);
    EXPECT_EQ(notices, GetParam().notices);
    EXPECT_EQ(form[JoinField::Part1filename], "Part 1 filename");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionButton,
    ::testing::Values(ButtonCase{"initial_text", "Output filename", "zip", 1, "Output filename.zip", {}},
                      ButtonCase{"twice_the_same_name", "Output filename", "zip", 2, "Output filename.zip", {}},
                      ButtonCase{"empty_field", "", "zip", 1, ".zip", {}},
                      ButtonCase{"leading_dot_dropped", "x.1", ".zip", 1, "x.zip", {}},
                      ButtonCase{"dotted_extension", "x.zip", "tar.gz", 1, "x.tar.gz", {}},
                      ButtonCase{"dotted_extension_grows", "x.zip", "tar.gz", 2, "x.tar.tar.gz", {}},
                      ButtonCase{"blank_extension", "x.zip", "", 1, "x.zip", {kBlankExtension}},
                      ButtonCase{"single_dot_then_blank", "x.zip", ".", 2, "x.", {kBlankExtension}}),
    [](const auto& info) { return info.param.name; });

// A file chosen with Browse proposes the output name as leaving the field does; a cancelled dialog
// changes nothing.
TEST(JoinWindowLogic, BrowseFillsThePart1FieldAndProposesTheOutputFromADialogOfPart1FilesThatExist) {
    JoinForm form;

    form.view.chosen = native_name("/some dir/data.1");
    form.logic.browse_for_first_part();
    form.view.chosen.reset();
    form.logic.browse_for_first_part();

    EXPECT_EQ(form.view.events, (Events{kDialog, "set Part1filename: " + native_name("/some dir/data.1"),
                                        "set output_filename: " + native_name("/some dir/data.zip"), kDialog}));
    EXPECT_EQ(form[JoinField::Part1filename], native_name("/some dir/data.1"));
    EXPECT_EQ(form[JoinField::output_filename], native_name("/some dir/data.zip"));
    EXPECT_EQ(form[JoinField::extension], "zip");
}

// The extension rule applies as on leaving the field: a blank extension is refused with its notice.
TEST(JoinWindowLogic, BrowseWithABlankExtensionFillsThePart1FieldAndShowsTheNotice) {
    JoinForm form;
    form.view.texts[JoinField::extension] = "";
    form.view.chosen = native_name("/some dir/data.1");
    form.logic.browse_for_first_part();
    EXPECT_EQ(form.view.events,
              (Events{kDialog, "set Part1filename: " + native_name("/some dir/data.1"), kBlankExtension}));
    EXPECT_EQ(form[JoinField::output_filename], "Output filename");
}

TEST(JoinWindowLogic, AFileHandedInOrDroppedGivesPart1AndProposesTheOutput) {
    TempDir dir;
    for (const char* name : {"data.1", "data.3", "data.sfv", "data.bin"})
        write_file(dir / name, name);
    const std::string part1 = dir / "data.1";
    const std::string output = dir / "data.zip";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir / "data.3", part1}, {dir / "data.sfv", part1}, {part1, part1}, {dir / "data.bin", dir / "data.bin"}};
    for (const auto& [file, taken] : cases) {
        for (const bool dropped : {false, true}) {
            JoinForm form;
            dropped ? form.logic.take_drop({{file, false}}) : form.logic.take_file(file);
            EXPECT_EQ(form.view.events, (Events{"set Part1filename: " + taken, "set output_filename: " + output}))
                << file;
        }
    }
}

// What a set records about the file it came from: the manifest's input name sets the extension
// field, so that the extension rule proposes it; another tool's set is named after its check
// file's record, or after its name without the part numbers.
TEST(JoinWindowLogic, LeavingPart1ProposesTheNameThatTheSetRecords) {
    TempDir dir;
    write_file(dir / "movie.avi", pattern_bytes(3000));
    RecordingWindow split_window;
    ASSERT_EQ(run_split(split_window, {dir / "movie.avi", dir / "movie.zip", "1"}), Outcome::Finished);
    write_file(dir / "BACKUP.001", "one");
    write_file(dir / "BACKUP.002", "two");
    write_file(dir / "BACKUP.CRC", "filename=BACKUP.TAR\r\nfilenameutf8=Bäckup.tar\r\nsize=6\r\ncrc32=00000000\r\n");
    write_file(dir / "film.mkv.001", "one");
    write_file(dir / "xaa", "one");
    write_file(dir / "xab", "two");
    const struct {
        std::string part1;
        Events events;
    } cases[] = {
        {dir / "movie.2", {"set extension: avi", "set output_filename: " + dir / "movie.avi"}},
        {dir / "BACKUP.002", {"set extension: tar", "set output_filename: " + dir / "Bäckup.tar"}},
        {dir / "film.mkv.001", {"set extension: mkv", "set output_filename: " + dir / "film.mkv"}},
        {dir / "xab", {"set output_filename: " + dir / "x"}},
        {dir / "other.1", {"set output_filename: " + dir / "other.zip"}},
    };
    for (const auto& c : cases) {
        JoinForm form;
        form.view.texts[JoinField::Part1filename] = c.part1;
        form.logic.suggest_output_name();
        EXPECT_EQ(form.view.events, c.events) << c.part1;
    }
}

TEST(JoinWindowLogic, APartOrCheckFileOfAnotherToolsSetGivesItsFirstPart) {
    TempDir dir;
    write_file(dir / "xaa", "one");
    write_file(dir / "xab", "two");
    write_file(dir / "BACKUP.001", "one");
    write_file(dir / "BACKUP.crc", "filename=BACKUP.TAR\nsize=3\ncrc32=00000000\n");
    write_file(dir / "list.sha256", std::string(64, '0') + "  BACKUP.001\n");
    const std::pair<std::string, Events> cases[] = {
        {dir / "xab", {"set Part1filename: " + dir / "xaa", "set output_filename: " + dir / "x"}},
        {dir / "BACKUP.crc",
         {"set Part1filename: " + dir / "BACKUP.001", "set extension: TAR",
          "set output_filename: " + dir / "BACKUP.TAR"}},
        {dir / "list.sha256",
         {"set Part1filename: " + dir / "BACKUP.001", "set extension: TAR",
          "set output_filename: " + dir / "BACKUP.TAR"}},
    };
    for (const auto& [file, events] : cases) {
        JoinForm form;
        form.logic.take_file(file);
        EXPECT_EQ(form.view.events, events) << file;
    }
}

// A name on the command line that nothing has is taken as any other, after a notice naming it.
TEST(JoinWindowLogic, AMissingFileHandedInIsTakenAfterANotice) {
    TempDir dir;
    JoinForm form;
    form.logic.take_file(dir / "data.3");
    EXPECT_EQ(form.view.events,
              (Events{"set Part1filename: " + dir / "data.1", "set output_filename: " + dir / "data.zip",
                      "notice: Error: The file does not exist:\r" + dir / "data.3"}));
}

TEST(JoinWindowLogic, ADropOfSeveralFilesOrAFolderIsRefusedWithANotice) {
    for (const std::vector<DroppedItem>& drop :
         {std::vector<DroppedItem>{{"a.1", false}, {"a.2", false}}, std::vector<DroppedItem>{{"dir", true}}}) {
        JoinForm form;
        form.logic.take_drop(drop);
        EXPECT_EQ(form.view.events, (Events{std::string("notice: ") + kJoinDropNotice}));
        EXPECT_EQ(form[JoinField::Part1filename], "Part 1 filename");
    }
}

TEST(JoinWindowLogic, JoinFilesJoinsThePart1AndOutputTextsAsTheyStand) {
    TempDir dir;
    const std::string part1 = pattern_bytes(2048, 1);
    const std::string part2 = pattern_bytes(1500, 2);
    write_file(dir / "data.1", part1);
    write_file(dir / "data.2", part2);
    JoinForm form;
    form.view.texts[JoinField::Part1filename] = dir / "data.1";
    form.view.texts[JoinField::output_filename] = dir / "joined.bin";
    form.view.texts[JoinField::extension] = "";

    form.logic.start_join();

    EXPECT_EQ(form.view.events, (Events{"clear", "line: Writing file: " + dir / "joined.bin",
                                        "line: File part: " + dir / "data.1" + " read (2 K bytes).",
                                        "line: File part: " + dir / "data.2" + " read (1 K bytes).",
                                        "line: Output file: " + dir / "joined.bin" + " written (3 K bytes)."}));
    EXPECT_EQ(read_file(dir / "joined.bin"), part1 + part2);
}

// The prompt shows the system's reason, which names the output, beneath its own text; a join
// given up there ends with a line that says why.
TEST(JoinWindowLogic, JoinFilesAsksTheFailurePromptWithTheJoinWindowsSuffixAndTheReason) {
    TempDir dir;
    write_file(dir / "data.1", "tiny");
    JoinForm form;
    const std::string output = dir / "missing folder" + native_name("/joined.bin");
    form.view.texts[JoinField::Part1filename] = dir / "data.1";
    form.view.texts[JoinField::output_filename] = output;

    form.logic.start_join();

    const std::string prompt = "prompt: File Create Error File access error. Try again?\r";
    ASSERT_EQ(form.view.events.size(), 3u);
    EXPECT_EQ(form.view.events[0], "clear");
    const std::string reason = form.view.events[1].substr(prompt.size());
    EXPECT_EQ(form.view.events[1], prompt + reason);
    EXPECT_EQ(reason.rfind("Cannot create file " + output + ": ", 0), 0u) << reason;
    EXPECT_EQ(form.view.events[2], "line: Abandoned: " + error_box_text(reason));
}

// An existing output file is replaced only after Yes to the question that names it; No keeps it and
// ends the join with a line that says so.
TEST(JoinWindowLogic, JoinFilesAsksBeforeReplacingAnExistingFile) {
    TempDir dir;
    write_file(dir / "data.1", "joined");
    write_file(dir / "precious.txt", "precious");
    JoinForm form;
    form.view.texts[JoinField::Part1filename] = dir / "data.1";
    form.view.texts[JoinField::output_filename] = dir / "precious.txt";
    const std::string question = "question: Output file already exists:\r" + dir / "precious.txt" + "\rReplace it?";

    form.logic.start_join();
    EXPECT_EQ(form.view.events,
              (Events{"clear", question, "line: Kept the existing output file: " + dir / "precious.txt"}));
    EXPECT_EQ(read_file(dir / "precious.txt"), "precious");

    form.view.events.clear();
    form.view.yes_no = {true};
    form.logic.start_join();
    EXPECT_EQ(Events(form.view.events.begin(), form.view.events.begin() + 3),
              (Events{"clear", question, "line: Writing file: " + dir / "precious.txt"}));
    EXPECT_EQ(read_file(dir / "precious.txt"), "joined");
}

TEST(JoinWindowLogic, MenuItemsAskForHelpAtTitleAndClose) {
    JoinForm form;
    form.logic.show_help();
    form.logic.close_window();
    EXPECT_EQ(form.view.events, (Events{"help: Title", "close"}));
}

} // namespace
} // namespace vorlith::testing
