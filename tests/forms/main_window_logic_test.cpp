#include "forms/main_window_logic.h"

#include "forms/start_up_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

using Events = std::vector<std::string>;

// A main window and start-up double that records each request.
class RecordingShell final : public MainWindowView, public StartUpView {
public:
    Events events;

    void open_modally(WorkWindow which, const std::string& file) override {
        events.push_back(std::string(which == WorkWindow::Split ? "open split window" : "open join window") +
                         (file.empty() ? "" : " with " + file));
    }
    void quit() override { events.push_back("quit"); }
    void open_help(const std::string& topic) override { events.push_back("help: " + topic); }

    void set_application_help_file(const std::string& name) override { events.push_back("help file: " + name); }
    void make_main_window() override { events.push_back("make main window"); }
    void set_application_title(const std::string& title) override { events.push_back("title: " + title); }
    void show_main_window() override { events.push_back("show main window"); }
};

struct MenuCase {
    const char* name;
    void (MainWindowLogic::*handler)();
    std::string event;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class MainMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MainMenu, EachItemMakesOneRequest) {
    RecordingShell shell;
    MainWindowLogic logic(shell);
    (logic.*GetParam().handler)();
    (logic.*GetParam().handler)();
    EXPECT_EQ(shell.events, (Events{GetParam().event, GetParam().event}));
}

INSTANTIATE_TEST_SUITE_P(
    Items, MainMenu,
    ::testing::Values(MenuCase{"ChopaFile1", &MainWindowLogic::open_split_window, "open split window"},
                      MenuCase{"JoinFiles1", &MainWindowLogic::open_join_window, "open join window"},
                      MenuCase{"Quit1", &MainWindowLogic::quit_program, "quit"},
                      MenuCase{"Help1", &MainWindowLogic::show_help, "help: Title"}),
    [](const auto& info) { return info.param.name; });

TEST(MainWindowLogic, AFileOpensItsWindowWithIt) {
    RecordingShell shell;
    MainWindowLogic logic(shell);
    logic.open_file(WorkWindow::Join, "data.3");
    logic.open_file(WorkWindow::Split, "data.zip");
    EXPECT_EQ(shell.events, (Events{"open join window with data.3", "open split window with data.zip"}));
}

TEST(StartUp, SetsTheHelpFileBeforeTheMainWindowAndTheTitleBeforeShowingIt) {
    RecordingShell program;
    start_up_in_order(program);
    EXPECT_EQ(program.events,
              (Events{"help file: Vorlith.hlp", "make main window", "title: Vorlith", "show main window"}));
}

} // namespace
} // namespace vorlith::testing
