#pragma once

#include "core/recovery/recovery_service.h"
#include "forms/work_window_view.h"

#include <optional>
#include <string>

namespace vorlith {

// The join window's edit fields.
enum class JoinField { Part1filename, output_filename, extension };
using JoinWindowView = FieldsView<JoinField>;

// What the join window does, apart from drawing: Browse fills the part-1 field, leaving the part-1
// field or the extension button derives the output name by the extension rule, "Join Files" runs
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

private:
    std::optional<std::string> take_extension();
    void set_output_name(const std::string& name, const std::string& extension);

    JoinWindowView& fields_;
    WorkWindowView& window_;
    RecoveryService* recovery_;
};

} // namespace vorlith
