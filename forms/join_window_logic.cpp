#include "forms/join_window_logic.h"

#include "core/join_procedure.h"
#include "core/names.h"
#include "forms/help_topic.h"
#include "forms/work_window_run.h"

namespace vorlith {

namespace {

// Part 1 files first; only a file that exists; the dialog starts with "*.*" as its name every time.
OpenDialogSettings open_dialog_settings() {
    OpenDialogSettings settings;
    settings.file_types = {{"Part 1 files", "*.1"}, {"All files", "*.*"}};
    settings.default_extension = "1";
    settings.file_must_exist = true;
    settings.file_name = "*.*";
    return settings;
}

} // namespace

// The extension rule's reading of the extension field, the same for both handlers that apply it:
// a blank field is refused with a notice; otherwise one leading dot is dropped and the field is
// given the rest. Returns the output name's new extension ("." and the field's text), or nothing
// when the field was blank.
std::optional<std::string> JoinWindowLogic::take_extension() {
    std::string extension = fields_.text(JoinField::extension);
    if (extension.empty()) {
        window_.notice("Error: you can't specify a blank extension.");
        return std::nullopt;
    }
    if (extension.front() == '.') {
        extension.erase(0, 1);
        fields_.set_text(JoinField::extension, extension);
    }
    return "." + extension;
}

// The extension rule's writing: `name` with its last extension replaced by `extension`, or with
// `extension` appended where it has none, into the output field.
void JoinWindowLogic::set_output_name(const std::string& name, const std::string& extension) {
    fields_.set_text(JoinField::output_filename, replace_extension(name, extension));
}

void JoinWindowLogic::browse_for_first_part() {
    if (const auto chosen = window_.choose_file(open_dialog_settings()))
        fields_.set_text(JoinField::Part1filename, *chosen);
}

void JoinWindowLogic::suggest_output_name() {
    const auto extension = take_extension();
    if (!extension)
        return;
    const std::string part1 = fields_.text(JoinField::Part1filename);
    if (part1 == "Part 1 filename") {
        window_.notice("Error: You need to enter a part 1 filename.\rHint, use the \"Browse\" button.");
        return;
    }
    set_output_name(part1, *extension);
}

void JoinWindowLogic::start_join() {
    WorkWindowRun run(window_, kJoinPromptSuffix, join_run_names(fields_.text(JoinField::output_filename)));
    run.end(run_join(run, {fields_.text(JoinField::Part1filename), fields_.text(JoinField::output_filename)},
                     native_file_system(), kNativePathStyle, recovery_));
}

void JoinWindowLogic::close_window() {
    window_.close();
}

void JoinWindowLogic::show_help() {
    window_.open_help(kHelpTopic);
}

void JoinWindowLogic::change_extension() {
    if (const auto extension = take_extension())
        set_output_name(fields_.text(JoinField::output_filename), *extension);
}

} // namespace vorlith

namespace vorlith {

void JoinWindowLogic::take_file(const std::string& path) {
    fields_.set_text(JoinField::Part1filename, is_set_file_name(path) ? part_file_name(path, 1) : path);
    suggest_output_name();
}

void JoinWindowLogic::take_drop(const std::vector<DroppedItem>& items) {
    if (const auto file = the_one_file(items))
        take_file(*file);
    else
        window_.notice(kJoinDropNotice);
}

} // namespace vorlith
