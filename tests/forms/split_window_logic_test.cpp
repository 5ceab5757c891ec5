#include "forms/split_window_logic.h"

#include "core/error_text.h"
#include "tests/core/temp_dir.h"
#include "tests/forms/recording_form.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlith::testing {
namespace {

using Events = std::vector<std::string>;

// Every file may be split; the dialog does not ask that it exists.
const std::string kDialog = "dialog: All Files (*.*)=*.*, extension=, must exist=no, name=*.*";

// A split window's logic over a recording double whose fields start with the stored initial texts.
struct SplitForm {
    RecordingForm<SplitField> view{{{SplitField::Input_filename, "Input filename"},
                                    {SplitField::Output_filename, "Output filename"},
                                    {SplitField::How_many_blocks, "1423"}}};
    SplitWindowLogic logic{view, view};

    std::string operator[](SplitField field) const { return view.texts.at(field); }
};

struct ExitCase {
    const char* name;
    std::string input;
    std::string output; // after leaving the field; the output field starts with "Output filename"
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class InputExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(InputExit, SuggestsTheInputWithoutItsExtension) {
    SplitForm form;
    form.view.texts[SplitField::Input_filename] = GetParam().input;

    form.logic.suggest_output_name();

    EXPECT_EQ(form[SplitField::Output_filename], GetParam().output);
    EXPECT_EQ(form[SplitField::Input_filename], GetParam().input);
    const Events expected =
        GetParam().output == "Output filename" ? Events{} : Events{"set Output_filename: " + GetParam().output};
    EXPECT_EQ(form.view.events, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputExit,
    ::testing::Values(ExitCase{"extension_removed", native_name("D:/data/disk.img"), native_name("D:/data/disk")},
                      ExitCase{"last_extension_only", "archive.tar.gz", "archive.tar"},
                      ExitCase{"dot_in_a_folder_kept", native_name("D:/old.dir/notes"),
                               native_name("D:/old.dir/notes")},
                      ExitCase{"prompt_text_changes_nothing", "Input filename", "Output filename"},
                      ExitCase{"prompt_text_in_other_capitals_is_a_name", "input Filename", "input Filename"},
                      ExitCase{"blank_after_the_prompt_text_is_a_name", "Input filename ", "Input filename "},
                      ExitCase{"blank_before_the_prompt_text_is_a_name", " Input filename", " Input filename"},
                      ExitCase{"emptied_field_empties_the_output", "", ""}),
    [](const auto& info) { return info.param.name; });

// A file chosen with Browse proposes the output name as leaving the field does; a cancelled dialog
// changes nothing.
TEST(SplitWindowLogic, BrowseFillsTheInputFieldAndProposesTheOutputFromADialogThatStartsWithAllFiles) {
    SplitForm form;
    form.view.texts[SplitField::Input_filename] = "typed.bin";

    form.view.chosen = native_name("/some dir/data.bin");
    form.logic.browse_for_input();
    form.view.chosen.reset();
    form.logic.browse_for_input();

    EXPECT_EQ(form.view.events, (Events{kDialog, "set Input_filename: " + native_name("/some dir/data.bin"),
                                        "set Output_filename: " + native_name("/some dir/data"), kDialog}));
    EXPECT_EQ(form[SplitField::Input_filename], native_name("/some dir/data.bin"));
    EXPECT_EQ(form[SplitField::Output_filename], native_name("/some dir/data"));
}

TEST(SplitWindowLogic, AFileHandedInOrDroppedFillsTheInputAndProposesTheOutput) {
    TempDir dir;
    write_file(dir / "data.zip", "data");
    for (const bool dropped : {false, true}) {
        SplitForm form;
        dropped ? form.logic.take_drop({{dir / "data.zip", false}}) : form.logic.take_file(dir / "data.zip");
        EXPECT_EQ(form.view.events,
                  (Events{"set Input_filename: " + dir / "data.zip", "set Output_filename: " + dir / "data"}));
    }
}

// A name on the command line that nothing has is taken as any other, after a notice naming it.
TEST(SplitWindowLogic, AMissingFileHandedInIsTakenAfterANotice) {
    TempDir dir;
    SplitForm form;
    form.logic.take_file(dir / "missing.bin");
    EXPECT_EQ(form.view.events,
              (Events{"set Input_filename: " + dir / "missing.bin", "set Output_filename: " + dir / "missing",
                      "notice: Error: The file does not exist:\r" + dir / "missing.bin"}));
}

// A part handed to the window keeps the proposal of its own set's name; the split then refuses to
// write that set over its own part, and the set stays as it was.
TEST(SplitWindowLogic, APartHandedInIsProposedItsOwnSetWhichTheSplitRefuses) {
    TempDir dir;
    for (const char* name : {"data.1", "data.2", "data.3"})
        write_file(dir / name, name);
    SplitForm form;
    form.logic.take_file(dir / "data.3");
    EXPECT_EQ(form[SplitField::Output_filename], dir / "data");

    form.logic.start_split();

    EXPECT_EQ(form.view.lines, Events{"Error: Input file belongs to the set that this split would write."});
    EXPECT_EQ(read_file(dir / "data.1") + read_file(dir / "data.2") + read_file(dir / "data.3"), "data.1data.2data.3");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir / "data.sfv")));
}

TEST(SplitWindowLogic, ADropOfSeveralFilesOrAFolderIsRefusedWithANotice) {
    for (const std::vector<DroppedItem>& drop :
         {std::vector<DroppedItem>{{"a", false}, {"b", false}}, std::vector<DroppedItem>{{"dir", true}}}) {
        SplitForm form;
        form.logic.take_drop(drop);
        EXPECT_EQ(form.view.events, (Events{std::string("notice: ") + kSplitDropNotice}));
        EXPECT_EQ(form[SplitField::Input_filename], "Input filename");
    }
}

TEST(SplitWindowLogic, ChopFileSplitsTheFieldTextsAsTheyStand) {
    TempDir dir;
    const std::string bytes = pattern_bytes(3 * 1024 + 100);
    write_file(dir / "data.bin", bytes);
    SplitForm form;
    form.view.texts = {{SplitField::Input_filename, dir / "data.bin"},
                       {SplitField::Output_filename, dir / "data"},
                       {SplitField::How_many_blocks, "3"}};

    form.logic.start_split();

    const std::string base = dir / "data";
    EXPECT_EQ(
        form.view.events,
        (Events{"clear", "line: Copying 3 K bytes...", "line: File: " + base + ".1 written (3 K bytes written)",
                "line: File: " + base + ".2 written (1 K bytes written)", "line: Finished! Total of 3 K bytes written.",
                "line: Manifest: " + base + ".sfv written (2 parts)."}));
    EXPECT_EQ(read_file(dir / "data.1"), bytes.substr(0, 3 * 1024));
    EXPECT_EQ(read_file(dir / "data.2"), bytes.substr(3 * 1024));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir / "data.3")));
}

// The prompt shows the system's reason, which names the part, beneath its own text; a split given up
// there ends with a line that says why.
TEST(SplitWindowLogic, ChopFileAsksTheFailurePromptWithTheSplitWindowsSuffixAndTheReason) {
    TempDir dir;
    write_file(dir / "small.bin", "0123456789");
    SplitForm form;
    form.view.texts[SplitField::Input_filename] = dir / "small.bin";
    form.view.texts[SplitField::Output_filename] = dir / "missing folder" + native_name("/small");
    form.view.answers = {RetryChoice::Retry, RetryChoice::Abort};

    form.logic.start_split();

    const std::string prompt = "prompt: File Create Error Try again?\r";
    ASSERT_EQ(form.view.events.size(), 5u);
    EXPECT_EQ(Events(form.view.events.begin(), form.view.events.begin() + 2),
              (Events{"clear", "line: Copying 0 K bytes..."}));
    EXPECT_EQ(form.view.events[3], form.view.events[2]);
    const std::string reason = form.view.events[2].substr(prompt.size());
    EXPECT_EQ(form.view.events[2], prompt + reason);
    EXPECT_EQ(reason.rfind("Cannot create file " + dir / "missing folder" + native_name("/small"), 0), 0u) << reason;
    EXPECT_EQ(form.view.events[4], "line: Abandoned: " + error_box_text(reason));
}

TEST(SplitWindowLogic, MenuItemsAskForHelpAtTitleAndClose) {
    SplitForm form;
    form.logic.show_help();
    form.logic.close_window();
    EXPECT_EQ(form.view.events, (Events{"help: Title", "close"}));
}

// A recovery service that records what it is asked to write.
struct RecordingRecovery final : RecoveryService {
    std::vector<std::string> writes;
    Written write(const std::vector<std::string>& parts, const std::string& set_name, std::uint32_t count) override {
        writes.push_back(set_name + ": " + std::to_string(count) + " of " + std::to_string(parts.size()));
        return {"data.par2", "Recovery: written."};
    }
    std::unique_ptr<Stream> stream(const std::string&, std::int64_t, std::int64_t, const std::string&,
                                   std::uint32_t) override {
        return nullptr;
    }
    bool remove(const std::string&) override { return false; }
    bool has_recovery(const std::string&) override { return false; }
    std::string assess(const std::string&, const SetManifest&) override { return {}; }
    bool rebuild(ProcedureWindow&, const std::string&, const SetManifest*) override { return false; }
};

// The Recovery menu starts at None with every window; its choice goes with every split that
// follows, 10 % of the parts counting at least one.
TEST(SplitWindowLogic, RecoveryMenuChoiceGoesWithTheSplit) {
    TempDir dir;
    write_file(dir / "input.bin", pattern_bytes(5 * 1024 - 100));
    RecordingRecovery recovery;
    SplitForm form;
    SplitWindowLogic logic{form.view, form.view, &recovery};
    form.view.texts[SplitField::Input_filename] = dir / "input.bin";
    form.view.texts[SplitField::Output_filename] = dir / "data";
    form.view.texts[SplitField::How_many_blocks] = "2"; // 3 parts
    EXPECT_EQ(logic.recovery_item(), 0u);
    logic.start_split();
    for (std::size_t item : {2u, 3u, 1u}) {
        logic.choose_recovery(item);
        logic.start_split();
    }
    const std::string base = dir / "data";
    EXPECT_EQ(recovery.writes, (Events{base + ": 2 of 3", base + ": 1 of 3", base + ": 1 of 3"}));
    EXPECT_EQ(form.view.events.end()[-2], "line: Recovery: written.");
    EXPECT_EQ(std::string(kRecoveryMenu[3].caption), "1&0 % of the parts");
}

// A folder in the output field is the procedure's one line in the status box, and nothing is
// written into it.
TEST(SplitWindowLogic, FolderAsTheOutputNameIsOneLineInTheStatusBox) {
    TempDir dir;
    write_file(dir / "input.bin", pattern_bytes(3000));
    std::filesystem::create_directories(dir.path() / "outdir");
    SplitForm form;
    form.view.texts[SplitField::Input_filename] = dir / "input.bin";
    form.view.texts[SplitField::Output_filename] = dir / "outdir";
    form.logic.start_split();
    EXPECT_EQ(form.view.lines, (Events{"Error: Output file is a folder; give the name of a file in it."}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "outdir"));
    EXPECT_FALSE(std::filesystem::exists(dir / "outdir.1"));
}

} // namespace
} // namespace vorlith::testing
