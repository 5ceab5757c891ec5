#pragma once

#include "platform/help_system.h"
#include "platform/open_dialog.h"
#include "rules/procedure_window.h"

#include <QMainWindow>

#include <memory>
#include <string>

namespace Ui {
class TForm2;
}

namespace vorlith {

// The join window: the user names the first part of a set and the file to rebuild, starts the
// join and follows it in the status log, which is also theirs to type notes into. Leaving the
// part-1 field, or the extension button, derives the output name from the extension field. Its
// layout is resources/join_window.ui; it holds no state of its own beyond its controls, so every
// opening starts afresh. It is the window through which the join procedure reports.
class TForm2 final : public QMainWindow, public ProcedureWindow {
    Q_OBJECT
public:
    // `open_dialog`: the window's file-open dialog; the system's one when empty.
    explicit TForm2(std::unique_ptr<OpenDialog> open_dialog = {}, HelpSystem& help = native_help_system());
    ~TForm2() override;

    void clear_log() override;
    void append_line(const std::string& line) override;
    void notice(const std::string& text) override;
    void Handle_IOError(const std::string& failure_text, RetryChoice& choice) override;

    void browse_buttonClick();
    void Part1filenameExit();
    void Join_buttonClick();
    void MainMenu1Click();
    void Help1Click();
    void change_extension_buttonClick();

private:
    std::unique_ptr<Ui::TForm2> ui;
    std::unique_ptr<OpenDialog> OpenDialog1;
    HelpSystem& help_;
};

} // namespace vorlith
