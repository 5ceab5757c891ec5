#pragma once

#include "platform/help_system.h"
#include "platform/open_dialog.h"
#include "rules/procedure_window.h"

#include <QMainWindow>

#include <memory>
#include <string>

namespace Ui {
class TForm1;
}

namespace vorlith {

// The split window: the user names the file to cut, the base name of its parts and the part size,
// starts the split and follows it in the status log. Its layout is resources/split_window.ui; it
// holds no state of its own beyond its controls, so every opening starts afresh. It is the
// window through which the split procedure reports.
class TForm1 final : public QMainWindow, public ProcedureWindow {
    Q_OBJECT
public:
    // `open_dialog`: the window's file-open dialog; the system's one when empty.
    explicit TForm1(std::unique_ptr<OpenDialog> open_dialog = {}, HelpSystem& help = native_help_system());
    ~TForm1() override;

    void clear_log() override;
    void append_line(const std::string& line) override;
    void notice(const std::string& text) override;
    void Handle_IOError(const std::string& failure_text, RetryChoice& choice) override;

    void StartClick();
    void Help1Click();
    void BrowseClick();
    void Input_filenameExit();
    void MainMenu2Click();

private:
    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<OpenDialog> OpenDialog1;
    HelpSystem& help_;
};

} // namespace vorlith
