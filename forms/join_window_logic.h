#pragma once

#include "core/recovery/recovery_service.h"
#include "forms/file_to_open.h"
#include "forms/work_window_view.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// The join window's edit fields.
enum class JoinField { Part1filename, output_filename, extension };
using JoinWindowView = FieldsView<JoinField>;

// What the join window says when a drop holds more than one file, or a folder.
inline constexpr char kJoinDropNotice[] =
    "This window joins one set at a time: drop one of its parts or its .sfv file on it, not several "
    "files or a folder.";

// What the join window does, apart from drawing: Browse fills the part-1 field; Browse, leaving the
// part-1 field or the extension button derives the output name by the extension rule, "Join Files" runs
// the join on the part-1 and output field texts, the menu closes the window or asks for help. It
// holds nothing between events: the fields are the window's whole state.
class JoinWindowLogic {
public:
    // `recovery`: what rebuilds broken parts of a set with recovery data; without it the join stops
    // on them.
    JoinWindowLogic(JoinWindowView& fields, WorkWindowView& window, RecoveryService* recovery = nullptr)
        : fields_(fields), window_(window), recovery_(recovery) {}

    void browse_for_first_part();
    void suggest_output_name();
    void start_join();
    void close_window();
    void show_help();
    void change_extension();
    // take_file: a file handed to the window (on the command line or dropped): a part or the
    // manifest of a set, or a part or check file of another tool's set, gives its part-1 name, any
    // other file goes in as it is; then the output name is proposed as leaving the part-1 field
    // proposes it; a notice follows when there is no such file (tell_if_missing).
    void take_file(const std::string& path);
    // take_drop: a drop of one file is taken; several files or a folder are refused with a notice.
    void take_drop(const std::vector<DroppedItem>& items);

private:
    std::optional<std::string> take_extension();
    void set_output_name(const std::string& name, const std::string& extension);
    void propose_output_name(const std::string& part1, std::string extension);

    JoinWindowView& fields_;
    WorkWindowView& window_;
    RecoveryService* recovery_;
};

} // namespace vorlith
