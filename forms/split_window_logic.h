#pragma once

#include "core/recovery/recovery_service.h"
#include "forms/file_to_open.h"
#include "forms/work_window_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlith {

// The split window's edit fields.
enum class SplitField { Input_filename, Output_filename, How_many_blocks };
using SplitWindowView = FieldsView<SplitField>;

// What the split window says when a drop holds more than one file, or a folder.
inline constexpr char kSplitDropNotice[] =
    "This window splits one file at a time: drop a single file on it, not several files or a folder.";

// The choices of the split window's Recovery menu, in their order: the recovery data written beside
// the set, as a number of parts it rebuilds or as a share of the parts.
struct RecoveryMenuItem {
    const char* caption;
    std::uint32_t amount;
    bool percent;
};
inline constexpr RecoveryMenuItem kRecoveryMenu[] = {
    {"&None", 0, false}, {"&1 part", 1, false}, {"&2 parts", 2, false}, {"1&0 % of the parts", 10, true}};
inline constexpr std::size_t kRecoveryMenuItems = sizeof kRecoveryMenu / sizeof kRecoveryMenu[0];

// What the split window does, apart from drawing: Browse fills the input field and, as leaving the
// input field does, suggests the output name, "Chop File" runs the split on the three field texts, the menu
// closes the window or asks for help, the Recovery menu chooses the recovery data. Beyond the fields
// it holds only that choice, which starts at None with every window.
class SplitWindowLogic {
public:
    // `recovery`: what writes recovery data; without it the Recovery menu's choice writes none.
    SplitWindowLogic(SplitWindowView& fields, WorkWindowView& window, RecoveryService* recovery = nullptr)
        : fields_(fields), window_(window), recovery_(recovery) {}

    void start_split();
    void show_help();
    void browse_for_input();
    void suggest_output_name();
    void close_window();
    // take_file: a file handed to the window (on the command line or dropped) goes into the input
    // field, and the output name is proposed as leaving the field proposes it; a notice follows when
    // there is no such file (tell_if_missing).
    void take_file(const std::string& path);
    // take_drop: a drop of one file is taken; several files or a folder are refused with a notice.
    void take_drop(const std::vector<DroppedItem>& items);
    // choose_recovery: item `item` of kRecoveryMenu is chosen.
    void choose_recovery(std::size_t item) { recovery_item_ = item < kRecoveryMenuItems ? item : 0; }
    std::size_t recovery_item() const { return recovery_item_; }

private:
    SplitWindowView& fields_;
    WorkWindowView& window_;
    RecoveryService* recovery_;
    std::size_t recovery_item_ = 0;
};

} // namespace vorlith
