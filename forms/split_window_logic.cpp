/*
 * Carries out the split window's commands by moving text between the edit fields, the work window
 * and the split procedure. A path from Browse, the command line or a drop takes the same route:
 * into the input field, then through suggest_output_name. start_split reads the fields afresh, so
 * edits made after a suggestion count.
 */
#include "forms/split_window_logic.h"

#include "core/names.h"
#include "core/split_procedure.h"
#include "forms/help_topic.h"
#include "forms/work_window_run.h"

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

void SplitWindowLogic::start_split() {
    SplitFields fields{fields_.text(SplitField::Input_filename), fields_.text(SplitField::Output_filename),
                       fields_.text(SplitField::How_many_blocks)};
    WorkWindowRun run(window_, kSplitPromptSuffix, split_run_names(fields.input_name));
    // choose_recovery keeps the index within the menu, so none is checked here; item 3 gives
    // amount 10 with percent true.
    fields.recovery_amount = kRecoveryMenu[recovery_item_].amount;
    fields.recovery_percent = kRecoveryMenu[recovery_item_].percent;
    run.end(run_split(run, fields, native_file_system(), kNativePathStyle, recovery_));
}

void SplitWindowLogic::show_help() {
    window_.open_help(kHelpTopic);
}

void SplitWindowLogic::browse_for_input() {
    if (const auto chosen = window_.choose_file(open_dialog_settings())) {
        fields_.set_text(SplitField::Input_filename, *chosen);
        suggest_output_name();
    }
}

void SplitWindowLogic::suggest_output_name() {
    const std::string input = fields_.text(SplitField::Input_filename);
    // This text is not taken as a path: the output field stays as it is.
    if (input == "Input filename")
        return;
    fields_.set_text(SplitField::Output_filename, replace_extension(input, ""));
}

void SplitWindowLogic::take_file(const std::string& path) {
    fields_.set_text(SplitField::Input_filename, path);
    // Setting the text raises no exit event, so the suggestion has to be asked for here.
    suggest_output_name();
    tell_if_missing(window_, path);
}

void SplitWindowLogic::take_drop(const std::vector<DroppedItem>& items) {
    if (const auto file = the_one_file(items))
        take_file(*file);
    else
        window_.notice(kSplitDropNotice);
}

void SplitWindowLogic::close_window() {
    window_.close();
}

} // namespace vorlith
