#pragma once

#include "qt/help_system.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vorlith {

// The application object. An error that escapes a handler is caught where the event was
// dispatched: the rest of the handler is abandoned, the error box shows the message, and the
// program goes on with the next event, every window staying open. As it goes, the application
// object tells the help system that help is no longer needed.
class Application final : public QApplication {
public:
    // `help`: the help system that the end of the program tells to quit.
    Application(int& argc, char** argv, HelpSystem& help = native_help_system());
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The program's main window, once made: help requests made while no window of the program is
    // active are made in its name.
    void set_main_window(QWidget* window) { main_window_ = window; }
    QWidget* main_window() const { return main_window_; }

private:
    HelpSystem& help_;
    QPointer<QWidget> main_window_;
};

// request_end: tells the application to end and returns at once; the event loop ends once the
// events queued before the request are done. A work window open at that moment closes as if
// cancelled.
void request_end();

} // namespace vorlith
