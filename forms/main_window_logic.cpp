#include "forms/main_window_logic.h"

#include "forms/help_topic.h"

namespace vorlith {

void MainWindowLogic::open_split_window() {
    view_.open_modally(WorkWindow::Split, {});
}

void MainWindowLogic::open_file(WorkWindow which, const std::string& file) {
    view_.open_modally(which, file);
}

void MainWindowLogic::open_join_window() {
    view_.open_modally(WorkWindow::Join, {});
}

void MainWindowLogic::quit_program() {
    view_.quit();
}

void MainWindowLogic::show_help() {
    view_.open_help(kHelpTopic);
}

} // namespace vorlith
