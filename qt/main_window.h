#pragma once

#include "forms/main_window_logic.h"
#include "qt/help_system.h"

#include <QMainWindow>

#include <memory>
#include <string>

namespace Ui {
class TMain_form;
}

namespace vorlith {

// The main window: the banner and the menu bar from which the split and join windows are opened,
// one at a time and modally, and the program is ended. Its layout is resources/main_window.ui;
// what its menu does lives in MainWindowLogic, which this window serves. Closing it ends the
// program.
class TMain_form final : public QMainWindow, public MainWindowView {
    Q_OBJECT
public:
    explicit TMain_form(HelpSystem& help = native_help_system());
    ~TMain_form() override;

    void open_modally(WorkWindow which) override;
    void quit() override;
    void open_help(const std::string& topic) override;

    void ChopaFile1Click();
    void JoinFiles1Click();
    void Quit1Click();
    void Help1Click();
    void FormCreate();

private:
    std::unique_ptr<Ui::TMain_form> ui;
    HelpSystem& help_;
    MainWindowLogic logic_{*this};
};

} // namespace vorlith
