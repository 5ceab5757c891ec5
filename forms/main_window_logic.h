#pragma once

#include <string>

namespace vorlith {

// The two work windows that the main window opens.
enum class WorkWindow { Split, Join };

// What the main window's logic needs of the main window.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    // open_modally: makes a new `which` window with no owner from its stored layout (so with its
    // initial texts), hands it `file` when that is not empty (the window's take_file), shows it modally and releases it
    // when its modal show ends, also when that ends by an error; returns then. A window that cannot be made raises the
    // error.
    virtual void open_modally(WorkWindow which, const std::string& file) = 0;
    // quit: tells the application to end and returns at once; the event loop ends once the events
    // before the request are done.
    virtual void quit() = 0;
    // open_help: the help request at `topic`, made in the main window's name.
    virtual void open_help(const std::string& topic) = 0;
};

// The main window's menu: the split and join windows, one at a time and modally, the end of the
// program, and help. Nothing is asked and nothing is kept.
class MainWindowLogic {
public:
    explicit MainWindowLogic(MainWindowView& view) : view_(view) {}

    void open_split_window();
    // open_file: the work window that `file` is for, opened with it.
    void open_file(WorkWindow which, const std::string& file);
    void open_join_window();
    void quit_program();
    void show_help();

private:
    MainWindowView& view_;
};

} // namespace vorlith
