#pragma once

#include "forms/file_to_open.h"
#include "forms/main_window_logic.h"
#include "qt/help_system.h"

#include <QMainWindow>

#include <memory>
#include <string>

namespace Ui {
class MainWindow;
}

namespace vorlith {

// The main window: the banner and the menu bar from which the split and join windows are opened,
// one at a time and modally, and the program is ended. Its layout is resources/main_window.ui;
// what its menu does lives in MainWindowLogic, whose handlers its menu items call, and which this
// window serves. Closing it ends the program.
class MainWindow final : public QMainWindow, public MainWindowView {
    Q_OBJECT
public:
    explicit MainWindow(HelpSystem& help = native_help_system());
    ~MainWindow() override;

    // open_file: the work window that `file` is for, opened with it as the menu opens it.
    void open_file(const FileToOpen& file) { logic_.open_file(file.window, file.path); }
    void open_modally(WorkWindow which, const std::string& file) override;
    void quit() override;
    void open_help(const std::string& topic) override;

protected:
    // A new palette (a dark desktop chosen while the program runs) paints the window again.
    void changeEvent(QEvent* event) override;

private:
    // The window's background and the banner's, in the system's scroll bar colour; the labels'
    // texts in their colours where those can be read on it, else in colours that can.
    void paint_in_scroll_bar_colour();

    std::unique_ptr<Ui::MainWindow> ui;
    QColor banner_colour_; // as the layout stores it
    HelpSystem& help_;
    MainWindowLogic logic_{*this};
};

} // namespace vorlith
