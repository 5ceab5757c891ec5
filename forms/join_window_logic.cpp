#include "forms/join_window_logic.h"

#include "core/foreign/set_choice.h"
#include "core/foreign/set_origin.h"
#include "core/join_procedure.h"
#include "core/names.h"
#include "forms/help_topic.h"
#include "forms/work_window_run.h"

namespace vorlith {

namespace {

// Part 1 files first, then the first parts of other tools' sets and the check files that name a
// set; only a file that exists; the dialog starts with "*.*" as its name every time.
OpenDialogSettings open_dialog_settings() {
    OpenDialogSettings settings;
    settings.file_types = {{"Part 1 files", "*.1"},
                           {"First parts of other tools' sets", "*.001;*.000;*aa;*00"},
                           {"Check files of sets", "*.crc;*.check;*.sfv;*.md5;*.sha1;*.sha256;*.sha512;*SUMS"},
                           {"All files", "*.*"}};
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
    if (const auto chosen = window_.choose_file(open_dialog_settings())) {
        fields_.set_text(JoinField::Part1filename, *chosen);
        suggest_output_name();
    }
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
    propose_output_name(part1, *extension);
}

// What the set records about the file it came from decides the proposal: its extension goes into
// the extension field, so that the extension rule proposes the recorded name for Vorlith's sets;
// another tool's set is named after that file (or the set's name without the part numbers) in its
// folder.
void JoinWindowLogic::propose_output_name(const std::string& part1, std::string extension) {
    const SetOrigin origin = find_set_origin(native_file_system(), part1);
    const std::string stem = replace_extension(origin.file_name, "");
    if (stem.size() + 1 < origin.file_name.size()) {
        const std::string recorded = origin.file_name.substr(stem.size() + 1);
        fields_.set_text(JoinField::extension, recorded);
        extension = "." + recorded;
    }
    if (origin.foreign)
        fields_.set_text(JoinField::output_filename, origin.folder + origin.file_name);
    else
        set_output_name(part1, extension);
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
    fields_.set_text(JoinField::Part1filename, first_part_of(native_file_system(), path).value_or(path));
    suggest_output_name();
    tell_if_missing(window_, path);
}

void JoinWindowLogic::take_drop(const std::vector<DroppedItem>& items) {
    if (const auto file = the_one_file(items))
        take_file(*file);
    else
        window_.notice(kJoinDropNotice);
}

} // namespace vorlith
