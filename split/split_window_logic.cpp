/*
 * Carries out the split window's commands through two interfaces, one for its fields and one for
 * its services, without touching a Qt control. Starting gathers the fields and the recovery choice
 * and passes them to the split, while browsing and leaving the input field fill in names for it.
 */
#include "split/split_window_logic.h"

#include "rules/names.h"
#include "rules/work_window_run.h"
#include "shell/help_topic.h"
#include "split/split_procedure.h"

namespace vorlith {

namespace {

// Every file may be split; the dialog starts with "*.*" as its name every time.
OpenDialogSettings open_dialog_settings() {
    OpenDialogSettings settings;
    settings.file_types = {{"All Files (*.*)", "*.*"}};
    settings.file_name = "*.*";
    return settings;
}

} // namespace

void SplitWindowLogic::StartClick() {
    WorkWindowRun run(window_, kSplitPromptSuffix);
    // The fields are read once, before the split begins.
    SplitFields fields{fields_.text(SplitField::Input_filename), fields_.text(SplitField::Output_filename),
                       fields_.text(SplitField::How_many_blocks)};
    fields.recovery_amount = kRecoveryMenu[recovery_item_].amount;
    fields.recovery_percent = kRecoveryMenu[recovery_item_].percent;
    run_split(run, fields, native_file_system(), kNativePathStyle, recovery_);
}

void SplitWindowLogic::Help1Click() {
    window_.open_help(kHelpTopic);
}

void SplitWindowLogic::BrowseClick() {
    // With no file chosen, the field keeps its text.
    if (const auto chosen = window_.choose_file(open_dialog_settings()))
        fields_.set_text(SplitField::Input_filename, *chosen);
}

void SplitWindowLogic::Input_filenameExit() {
    const std::string input = fields_.text(SplitField::Input_filename);
    if (input == "Input filename")
        return;
    // Replaces whatever the output field held: "data.bin" gives "data", to which the split adds
    // its numbers.
    fields_.set_text(SplitField::Output_filename, replace_extension(input, ""));
}

void SplitWindowLogic::MainMenu2Click() {
    window_.close();
}

} // namespace vorlith
