#include "forms/main_window_logic.h"

#include "forms/help_topic.h"

namespace vorlith {

void MainWindowLogic::ChopaFile1Click() {
    view_.open_modally(WorkWindow::Split);
}

void MainWindowLogic::JoinFiles1Click() {
    view_.open_modally(WorkWindow::Join);
}

void MainWindowLogic::Quit1Click() {
    view_.quit();
}

void MainWindowLogic::Help1Click() {
    view_.open_help(kHelpTopic);
}

} // namespace vorlith
