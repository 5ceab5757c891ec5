/*
 * Supplies a taskbar whose calls do nothing, so callers need no null check.
 */
#include "forms/taskbar_view.h"

namespace vorlith {

namespace {

class NoTaskbar final : public TaskbarView {
public:
    void show_progress(std::optional<int> /*permille*/) override {}
    void show_paused() override {}
    void show_failed() override {}
    void clear() override {}
    void announce_end(const RunEndNote& /*note*/) override {}
};

} // namespace

TaskbarView& no_taskbar() {
    // Built on the first call and shared by every caller, which works because it holds no state.
    static NoTaskbar none;
    return none;
}

} // namespace vorlith
