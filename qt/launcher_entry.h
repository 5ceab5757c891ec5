#pragma once

#include "forms/taskbar_view.h"

#include <optional>

namespace vorlith {

// The program's taskbar on a Linux desktop, through the session bus: the progress of a long run on
// its launcher entry (the com.canonical.Unity.LauncherEntry signal Update for
// application://vorlith.desktop, which docks and Plasma's task manager show), and a desktop
// notification (org.freedesktop.Notifications) when a run ends while no window of the program is
// active. Without a session bus, or without a notification service on it, it shows nothing, and
// nothing ever waits for the bus. Whatever it shows goes when it goes.
class LauncherEntry final : public TaskbarView {
public:
    LauncherEntry() = default;
    ~LauncherEntry() override;
    LauncherEntry(const LauncherEntry&) = delete;
    LauncherEntry& operator=(const LauncherEntry&) = delete;

    // A launcher entry has no paused or failed look: the bar stays while a question waits, and
    // goes when the run stops.
    void show_progress(std::optional<int> permille) override;
    void show_paused() override {}
    void show_failed() override { clear(); }
    void clear() override;
    void announce_end(const RunEndNote& note) override;

private:
    // update: sends the entry's progress, `shown` thousandths, or hides it (nothing); only a change
    // is sent.
    void update(std::optional<int> shown);

    std::optional<int> shown_; // the thousandths on the entry; nothing: no progress shown
};

} // namespace vorlith
