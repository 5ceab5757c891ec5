#pragma once

#include "forms/work_window_view.h"

namespace vorlith {

// The split window's edit fields.
enum class SplitField { Input_filename, Output_filename, How_many_blocks };
using SplitWindowView = FieldsView<SplitField>;

// What the split window does, apart from drawing: Browse fills the input field, leaving the input
// field suggests the output name, "Chop File" runs the split on the three field texts, the menu
// closes the window or asks for help. It holds nothing between events: the fields are the window's
// whole state.
class SplitWindowLogic {
public:
    SplitWindowLogic(SplitWindowView& fields, WorkWindowView& window) : fields_(fields), window_(window) {}

    void start_split();
    void show_help();
    void browse_for_input();
    void suggest_output_name();
    void close_window();

private:
    SplitWindowView& fields_;
    WorkWindowView& window_;
};

} // namespace vorlith
